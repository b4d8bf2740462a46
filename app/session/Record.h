#pragma once
// A recorded play session: how the world was made (seed, device, first
// scene, saved preferences), every input fed to the game with the frame it
// was fed before, and the time step of every frame. The window front-end
// feeds its inputs through InputLog::feed, so a replay that feeds the same
// events before the same frames and steps the same times plays the same game.
//
// The file is text, one item a line, each line starting with a frame number:
//   herocity-record 1
//   seed 1 | scene N | android 0/1 | bot 0/1 | window 0/1 | pref KEY VALUE
//   F pointer X Y HELD        the primary pointer (game pixels, origin bottom-left)
//   F touch ID PHASE X Y      one raw touch (phase 0 began ... 4 canceled)
//   F back                    the back key
//   F hold X Y NAME           a joystick of the kit held at axes (X, Y)
//   F release NAME
//   F press OBJECT            the on-screen button of the OBJECT-th scene object
//   F advert-close | F exit YES | F size W H
//   F take-back               the person took the game back from the built-in player ("Show me")
//   F frame DT                frame F ran with time step DT (seconds)
//   end FRAMES DIGEST         the digest printed when the session closed
// Floats are written in hexadecimal ("%a", always with its "p" exponent) so
// they read back bit for bit. A record is whole only with its end line, as
// its last line: a file cut short is refused, never half-replayed.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hc {

class World;

struct InputEvent {
    enum class Kind { Pointer, Touch, Back, Hold, Release, Press, AdvertClose, Exit, Size, TakeBack };
    Kind kind = Kind::Pointer;
    float x = 0, y = 0;  // pointer/touch position, stick axes
    int a = 0, b = 0;    // held / touch id, phase / object index / exit answer / width, height
    std::string name;    // stick name
};

struct SessionRecord {
    std::uint32_t seed = 1;
    int scene = 0;
    bool android = false;
    bool bot = false;                                // the built-in player played (it acts again on replay)
    bool window = true;                              // made by the window (adverts wait to be closed)
    std::vector<std::pair<std::string, int>> prefs;  // the store before the first scene loaded
    struct Timed {
        long long frame;
        InputEvent event;
    };
    std::vector<Timed> events;          // in the order they were fed
    std::vector<float> steps;           // time step of each frame
    std::optional<std::string> digest;  // from the end line (written when the session closed)

    void write(std::ostream& out) const;
    // Writes the record to `file` in full (written, flushed and closed); false
    // with `error` set (the path and why) when any of it cannot be written.
    [[nodiscard]] bool save(const std::filesystem::path& file, std::string& error) const;
    // Why a record cannot be written to `file` at all (it is a directory or a
    // device, its folder does not exist); empty when it may be.
    [[nodiscard]] static std::string destinationProblem(const std::filesystem::path& file);
    // Reads a record; on a fault returns nullopt and sets `error` to a
    // message naming the file, the line and the fix.
    static std::optional<SessionRecord> read(const std::filesystem::path& file, std::string& error);
};

// Feeds input events to a world and, when recording, keeps them with their frame.
class InputLog {
public:
    explicit InputLog(SessionRecord* record = nullptr) : record_(record) {}
    // Applies `e` to `world` now (it takes effect in the next frame) and records it.
    void feed(World& world, const InputEvent& e);
    // A frame of `dt` seconds is about to run: records its step and counts it.
    void frameRan(float dt);
    [[nodiscard]] long long frames() const { return frames_; }

    // Applies one event to `world` (shared by the window and replay).
    static void apply(World& world, const InputEvent& e);

private:
    SessionRecord* record_;
    long long frames_ = 0;
};

}  // namespace hc
