#pragma once
// `herocity replay FILE`: plays a session record (app/session/Record.h) headless —
// the same world, the same inputs before the same frames, the same time
// steps, the built-in player again when it played — and prints the
// `digest:` line the session printed when it closed.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace hc {

struct SessionRecord;
class World;

class Replay {
public:
    // Replays `file`; prints "digest: HEX" to `out` and problems to `err`.
    // Returns 0, 1 when the digest differs from the one recorded, 2 for a bad file.
    static int run(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
    // Replays the first `botAfter` seconds of `file`, then lets the built-in
    // player take over and play on as `herocity play --headless` does
    // (printing its report). Returns 0, 2 for a bad file.
    static int runThenBot(const std::filesystem::path& file, double botAfter, std::ostream& out, std::ostream& err);
    // The world a record's session began with: its seed, device, saved
    // preferences and first scene loaded; null with `error` set when that
    // scene cannot be loaded.
    static std::unique_ptr<World> start(const SessionRecord& record, std::string& error);
    // The world at the end of `record`'s session (its last inputs fed);
    // null with `error` set when its first scene cannot be loaded.
    static std::unique_ptr<World> replay(const SessionRecord& record, long long& frames, std::string& error);
};

}  // namespace hc
