#pragma once
// `herocity play --headless`: runs the game without a window at 1/60 s frames
// until the level ends or the time is up, optionally with the built-in player
// (`--bot`) and a story of the game (`--story`); the outcome is read through
// reflection from the scene's "GameDialogs" component (no game class is
// compiled against). The last two lines are `digest: HEX` (the world state,
// as the scenario `hash` prints it) and `outcome: ...`.
#include <functional>
#include <ostream>
#include <string>

#include "app/session/PlayOptions.h"

namespace hc {

class Component;
class Scene;
class World;
class Bot;
struct SessionRecord;

class HeadlessPlay {
public:
    // What one headless run did.
    struct Result {
        std::string outcome = "none";
        long long frames = 0;
        double seconds = 0;        // unscaled seconds simulated
        std::string digest;        // 16 hex digits
        double handedOverAt = -1;  // s when the built-in player took over (--bot-after), -1 if never
    };
    // Called after every frame (after the bot acted), e.g. to record a trail.
    using Watcher = std::function<void(World& world)>;

    // Runs `world` (scene already loaded) as `options` say and prints the
    // report to `out`. Returns 0.
    static int run(World& world, const PlayOptions& options, std::ostream& out);
    // The same, returning what happened; `watch` (may be null) sees every frame.
    // With `inputs`, its events are fed before the frames they were recorded
    // for and its frames run with its time steps, until the built-in player
    // takes over (options.botAfter) or the record ends.
    static Result play(World& world, const PlayOptions& options, std::ostream& out, const Watcher& watch = {},
                       const SessionRecord* inputs = nullptr);
    // "success", "failed", "timesup" (the first whose GameDialogs object is active) or "none".
    [[nodiscard]] static std::string outcome(const Scene& scene);
    // The same, of one GameDialogs component.
    [[nodiscard]] static std::string outcomeOf(const Component& dialogs);
    // How long a bot run lasts when --seconds is not given, s.
    static constexpr double kBotSeconds = 3600;
};

}  // namespace hc
