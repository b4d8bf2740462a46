/*
 * Writes a play session as text, reads it back with strict checks, and applies its inputs to a
 * World. During play InputLog stamps each input with the number of frames run so far, stores it if
 * a record is attached, and then applies it; frameRan adds the time step and moves on to the next
 * frame. In the text, the inputs of a frame therefore stand before its frame line, and an end line
 * with frame count and digest closes the file. The reader rejects a file that breaks this order or
 * lacks the end line, so writer and reader must change together.
 */
#include "app/session/Record.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/core/RegularFile.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "platform/services/AdService.h"
#include "platform/services/Input.h"
#include "platform/services/NativeBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace hc {

namespace {

// Both values form the first line, which the reader compares as a whole: a changed version number
// makes it refuse records written with another one.
constexpr const char* kMagic = "herocity-record";
constexpr int kVersion = 1;

// Hexadecimal notation holds the float exactly, so a replay gets the same bits; a rounded decimal
// step could make it drift from the session.
std::string hexFloat(float v) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
    return text;
}

struct KindName {
    InputEvent::Kind kind;
    const char* name;
};
// Serves both directions, writing and reading. A new kind needs a row here: without it the writer
// puts "?", which the reader refuses as an unknown input. Renaming an entry makes existing records
// unreadable.
constexpr KindName kKinds[] = {
    {InputEvent::Kind::Pointer, "pointer"},
    {InputEvent::Kind::Touch, "touch"},
    {InputEvent::Kind::Back, "back"},
    {InputEvent::Kind::Hold, "hold"},
    {InputEvent::Kind::Release, "release"},
    {InputEvent::Kind::Press, "press"},
    {InputEvent::Kind::AdvertClose, "advert-close"},
    {InputEvent::Kind::Exit, "exit"},
    {InputEvent::Kind::TakeBack, "take-back"},
    {InputEvent::Kind::Size, "size"},
};

const char* kindName(InputEvent::Kind k) {
    for (const KindName& n : kKinds)
        if (n.kind == k) return n.name;
    return "?";
}

// Reads the words of one line; each getter fails the whole line when the word is missing or malformed.
class Words {
public:
    explicit Words(const std::string& line) : in_(line) {}
    bool word(std::string& w) { return static_cast<bool>(in_ >> w); }
    // The whole word must be consumed, so "12x" fails although from_chars would read 12 from it; a
    // number too large for long long fails too.
    bool number(long long& v) {
        std::string w;
        if (!word(w)) return false;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        return ec == std::errc() && end == w.data() + w.size();
    }
    bool integer(int& v) {
        long long l = 0;
        // Checks the range before narrowing: 2147483647 passes, 2147483648 is refused instead of
        // wrapping to a negative value.
        if (!number(l) || l < -(1LL << 31) || l >= (1LL << 31)) return false;
        v = static_cast<int>(l);
        return true;
    }
    // A float as the writer writes it: hexadecimal with its exponent, so that
    // a value cut short ("0x1.111112p-6" to "0x1") is not read as another.
    bool real(float& v) {
        std::string w;
        if (!word(w)) return false;
        // Skips a minus sign so that "-0x1p-1" is tested for its "0x" from the second character
        // on.
        const std::size_t digits = w.compare(0, 1, "-") == 0 ? 1 : 0;
        if (w.compare(digits, 2, "0x") != 0 || w.find('p') == std::string::npos) return false;
        char* end = nullptr;
        v = std::strtof(w.c_str(), &end);
        // An exponent too large for a float makes strtof return infinity, which is refused here
        // along with trailing characters.
        return end == w.c_str() + w.size() && std::isfinite(v);
    }
    // The rest of the line, without its leading blank.
    std::string rest() {
        // Names are read this way because they may contain blanks, which is why a name has to be
        // the last item on its line. Only the one separating blank is removed; an empty result
        // marks a missing name.
        std::string r;
        std::getline(in_, r);
        if (!r.empty() && r[0] == ' ') r.erase(0, 1);
        return r;
    }
    // Consumes a word when there is one, so it belongs at the end of a chain of getters.
    bool done() {
        std::string w;
        return !(in_ >> w);
    }

private:
    std::istringstream in_;
};

}  // namespace

// Expects `events` in ascending frame order, as InputLog appends them, since one index walks
// through them alongside the steps.
void SessionRecord::write(std::ostream& out) const {
    out << kMagic << " " << kVersion << "\n";
    out << "seed " << seed << "\nscene " << scene << "\nandroid " << android << "\nbot " << bot << "\nwindow " << window
        << "\n";
    for (const auto& [key, value] : prefs) out << "pref " << key << " " << value << "\n";
    std::size_t next = 0;
    // Runs one past the last step so that inputs given after the last frame are written too. With
    // two steps and inputs at frames 0 and 2, the order is input 0, frame 0, frame 1, input 2, end
    // 2.
    for (std::size_t f = 0; f <= steps.size(); ++f) {
        for (; next < events.size() && events[next].frame <= static_cast<long long>(f); ++next) {
            const InputEvent& e = events[next].event;
            out << events[next].frame << " " << kindName(e.kind);
            switch (e.kind) {
                case InputEvent::Kind::Pointer:
                    out << " " << hexFloat(e.x) << " " << hexFloat(e.y) << " " << e.a;
                    break;
                case InputEvent::Kind::Touch:
                    out << " " << e.a << " " << e.b << " " << hexFloat(e.x) << " " << hexFloat(e.y);
                    break;
                case InputEvent::Kind::Hold:
                    out << " " << hexFloat(e.x) << " " << hexFloat(e.y) << " " << e.name;
                    break;
                case InputEvent::Kind::Release: out << " " << e.name; break;
                case InputEvent::Kind::Press:
                case InputEvent::Kind::Exit: out << " " << e.a; break;
                case InputEvent::Kind::Size: out << " " << e.a << " " << e.b; break;
                case InputEvent::Kind::Back:
                case InputEvent::Kind::AdvertClose:
                case InputEvent::Kind::TakeBack: break;
            }
            out << "\n";
        }
        if (f < steps.size()) out << f << " frame " << hexFloat(steps[f]) << "\n";
    }
    // Without a digest the end line is left out, and read() then rejects the file as cut short.
    if (digest) out << "end " << steps.size() << " " << *digest << "\n";
}

// Checks the destination before opening, because opening with "wb" empties an existing file. On
// failure `error` holds a message for the player and the result is false.
bool SessionRecord::save(const std::filesystem::path& file, std::string& error) const {
    if (std::string problem = destinationProblem(file); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    std::ostringstream text;
    write(text);
    const std::string bytes = text.str();
    // Reads errno when called, so nothing that may change it should come between the failing call
    // and this one.
    const auto said = [&](const char* what) {
        error = "'" + file.string() + "' " + what + " (" + std::strerror(errno) +
                "); the session is not recorded (free some space or name another file)";
        return false;
    };
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return said("cannot be written");
    // fwrite may only fill a buffer, so the flush is part of the test: a full disk can show up
    // there first.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    const int writeErrno = errno;
    // The file is closed even after a failed write, and a failed close counts as a failed save.
    // Since fclose can overwrite errno, the value from the write is put back for the message.
    const bool closed = std::fclose(out) == 0;
    if (!written) errno = writeErrno;
    if (!written || !closed) return said("could not be written in full");
    return true;
}

// Returns an empty string when it finds no obstacle. Opening can still fail afterwards, for
// example for lack of permission, so save() checks that separately.
std::string SessionRecord::destinationProblem(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
        return "'" + file.string() + "' is " + RegularFile::kindOf(st.type()) +
               "; a session record is written to a regular file (name one, e.g. session.txt)";
    // A bare file name has an empty parent path and means the current folder, so there is no
    // folder to test.
    const std::filesystem::path dir = file.parent_path();
    if (!std::filesystem::exists(st) && !dir.empty() && !std::filesystem::is_directory(dir, ec))
        return "'" + file.string() + "' cannot be written: the folder '" + dir.string() +
               "' does not exist (create it or name a file in another folder)";
    return {};
}

// Parses line by line and stops at the first fault, returning nullopt with file, line number and
// reason in `error`. The number of steps read so far serves as the current frame number
// throughout.
std::optional<SessionRecord> SessionRecord::read(const std::filesystem::path& file, std::string& error) {
    std::string problem;
    const std::optional<std::string> bytes = RegularFile::read(file, "a session record", problem);
    if (!bytes) {
        error = file.string() + ": cannot be read: " + problem + " (give the file `herocity play --record FILE` wrote)";
        return std::nullopt;
    }
    std::istringstream in(*bytes);
    SessionRecord r;
    std::string line;
    int number = 0;
    auto fault = [&](const std::string& what) {
        error = file.string() + ":" + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    if (!std::getline(in, line) || line != std::string(kMagic) + " " + std::to_string(kVersion)) {
        number = 1;
        return fault(std::string("not a session record: the first line must be \"") + kMagic + " " +
                     std::to_string(kVersion) + "\" (record one with `herocity play --record FILE`)");
    }
    number = 1;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        if (ended) return fault("nothing may follow the end line (remove the lines after it)");
        Words w(line);
        std::string head;
        w.word(head);
        if (head == "seed" || head == "scene" || head == "android" || head == "bot" || head == "window") {
            long long v = 0;
            // The upper bound is the largest 32-bit value, 4294967295, so that a seed fits its
            // field unchanged.
            if (!w.number(v) || !w.done() || v < 0 || v > 0xffffffffLL)
                return fault("\"" + head + "\" takes one whole number (e.g. \"" + head + " 1\")");
            if (head == "seed") r.seed = static_cast<std::uint32_t>(v);
            else if (head == "scene")
                r.scene = static_cast<int>(v);
            else if (head == "android")
                r.android = v != 0;
            else if (head == "bot")
                r.bot = v != 0;
            else
                r.window = v != 0;
            continue;
        }
        if (head == "pref") {
            std::string key;
            int value = 0;
            if (!w.word(key) || !w.integer(value) || !w.done())
                return fault("\"pref\" takes a key and a whole number (e.g. \"pref LevelOpen 2\")");
            r.prefs.emplace_back(key, value);
            continue;
        }
        if (head == "end") {
            long long frames = 0;
            std::string digest;
            if (!w.number(frames) || !w.word(digest) || !w.done())
                return fault("\"end\" takes the frame count and the digest (e.g. \"end 600 0123456789abcdef\")");
            // Catches frame lines lost from the middle or end of the file: "end 600" after 599
            // steps is refused. Lost input lines do not change this count.
            if (frames != static_cast<long long>(r.steps.size()))
                return fault("the end line counts " + std::to_string(frames) + " frame(s) but " +
                             std::to_string(r.steps.size()) + " are recorded (the file was cut or edited)");
            r.digest = digest;
            ended = true;
            continue;
        }
        long long frame = 0;
        {
            const auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), frame);
            if (ec != std::errc() || end != head.data() + head.size() || frame < 0)
                return fault("unknown line \"" + line + "\" (a line starts with a frame number or a setting name)");
        }
        // The next frame line must carry this number, and so must the inputs before it: after
        // frames 0 and 1, both an input and a frame line have to start with 2.
        const long long expected = static_cast<long long>(r.steps.size());
        std::string kind;
        w.word(kind);
        if (kind == "frame") {
            float dt = 0;
            if (frame != expected)
                return fault("frame " + std::to_string(expected) + " was expected here, not " + std::to_string(frame) +
                             " (frames are recorded in order)");
            // The bounds keep out steps that run time backwards or jump by more than a second; 0
            // is allowed.
            if (!w.real(dt) || !w.done() || dt < 0 || dt > 1)
                return fault(
                    "\"frame\" takes a time step from 0 to 1 seconds, in hexadecimal as the record writes "
                    "it (e.g. \"0x1.111112p-6\"): the value is malformed or cut short");
            r.steps.push_back(dt);
            continue;
        }
        // Inputs after the last frame line pass as well, since their number equals the step count;
        // this matches the extra round in write().
        if (frame != expected)
            return fault("an input of frame " + std::to_string(frame) + " stands among those of frame " +
                         std::to_string(expected) + " (inputs precede the frame line they belong to)");
        InputEvent e;
        bool known = false;
        for (const KindName& n : kKinds)
            if (kind == n.name) {
                e.kind = n.kind;
                known = true;
            }
        if (!known)
            return fault("unknown input \"" + kind +
                         "\" (pointer, touch, back, hold, release, press, "
                         "advert-close, exit, size)");
        bool ok = true;
        // Each case reads its items in the order write() puts them out. The && chain stops at the
        // first bad item, and done() refuses extra words.
        switch (e.kind) {
            case InputEvent::Kind::Pointer: ok = w.real(e.x) && w.real(e.y) && w.integer(e.a) && w.done(); break;
            case InputEvent::Kind::Touch:
                // The phase is limited to 0 to 4 here because apply() casts it to TouchPhase
                // without a check of its own.
                ok = w.integer(e.a) && w.integer(e.b) && e.b >= 0 && e.b <= 4 && w.real(e.x) && w.real(e.y) && w.done();
                break;
            case InputEvent::Kind::Hold: ok = w.real(e.x) && w.real(e.y) && !(e.name = w.rest()).empty(); break;
            case InputEvent::Kind::Release: ok = !(e.name = w.rest()).empty(); break;
            case InputEvent::Kind::Press: ok = w.integer(e.a) && e.a >= 0 && w.done(); break;
            case InputEvent::Kind::Exit: ok = w.integer(e.a) && w.done(); break;
            case InputEvent::Kind::Size: ok = w.integer(e.a) && w.integer(e.b) && e.a > 0 && e.b > 0 && w.done(); break;
            case InputEvent::Kind::Back:
            case InputEvent::Kind::AdvertClose:
            case InputEvent::Kind::TakeBack: ok = w.done(); break;
        }
        if (!ok)
            return fault("malformed \"" + kind + "\" input \"" + line + "\" (see the header of app/session/Record.h)");
        // The event gets the frame number from its line, which the check above has made equal to
        // the step count, so `events` stays in ascending order.
        r.events.push_back({frame, std::move(e)});
    }
    // Reaching the end of the text is not enough: without an end line neither the frame count nor
    // the digest could be compared, so the record is refused.
    if (!ended)
        return fault(
            "the record ends here without its end line (\"end FRAMES DIGEST\"): it was cut short, or the "
            "session never closed; record the session again");
    return r;
}

// Live input should come through here rather than through apply(), which changes the World but
// records nothing. The event is stored with the number of the frame about to run.
void InputLog::feed(World& world, const InputEvent& e) {
    if (record_) record_->events.push_back({frames_, e});
    apply(world, e);
}

// Call it once per frame, after the frame's inputs were fed: inputs fed later belong to the next
// frame. The counter advances even with no record attached.
void InputLog::frameRan(float dt) {
    if (record_) record_->steps.push_back(dt);
    ++frames_;
}

void InputLog::apply(World& world, const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Pointer: world.service<Input>().setPointer(Vec2(e.x, e.y), e.a != 0); break;
        case InputEvent::Kind::Touch:
            world.service<Input>().queueTouch({e.a, static_cast<TouchPhase>(e.b), Vec2(e.x, e.y)});
            break;
        case InputEvent::Kind::Back: world.service<Input>().queueBackKey(); break;
        case InputEvent::Kind::Hold: world.service<JoystickKit>().hold(e.name, Vec2(e.x, e.y)); break;
        case InputEvent::Kind::Release: world.service<JoystickKit>().release(e.name); break;
        case InputEvent::Kind::Press: {
            // A press is recorded as the button's position in the scene's object list, so it finds
            // the same button only if the scene holds the same objects in the same order. An index
            // outside the list, or an object without a Button, is ignored.
            const std::vector<SceneObject*> objects = world.scene().allObjects();
            if (e.a < 0 || static_cast<std::size_t>(e.a) >= objects.size()) break;
            Button* button = objects[static_cast<std::size_t>(e.a)]->get<Button>();
            std::string error;
            // A failed press is reported on stderr and the session goes on.
            if (button && !button->press(&error)) std::cerr << "herocity: button press failed: " << error << "\n";
            break;
        }
        case InputEvent::Kind::AdvertClose: world.service<AdService>().closeShowing(); break;
        case InputEvent::Kind::Exit: world.service<NativeBridge>().answerExitDialog(e.a != 0); break;
        case InputEvent::Kind::Size: world.service<Screen>().setSize(e.a, e.b); break;
        case InputEvent::Kind::TakeBack: break;  // the front-end's (ShowMe), not the game's
    }
}

}  // namespace hc
