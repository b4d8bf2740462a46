#pragma once
// `herocity play --headless`: runs the game without a window at 1/60 s frames
// and reports how the level ended, read through reflection from the scene's
// "GameDialogs" component (no game class is compiled against).
#include <ostream>
#include <string>

#include "app/PlayOptions.h"

namespace hc {

class Scene;

class HeadlessPlay {
public:
    // Runs `world` (scene already loaded) for options.seconds or until quit is
    // requested; prints "outcome: ..." as the last line of `out`. Returns 0.
    static int run(World& world, const PlayOptions& options, std::ostream& out);
    // "success", "failed", "timesup" (the first whose GameDialogs object is active) or "none".
    [[nodiscard]] static std::string outcome(const Scene& scene);
};

}  // namespace hc
