#pragma once
#include "platform/core/Component.h"

namespace hc {

// Hit detection of a tank shell: forward and backward rays that mark the shell as
// stopped on its first hit, and hit counters for named tank targets.
// FIXME: behaviour comes with the tank work; only the shared flags exist so far.
class sphereray : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The shell has already hit something; lets only one ray hit count.
    static inline bool chunksstop = false;
    // Hits counted on the named tank target enemy1 (count).
    static inline int enemy1 = 0;
    // Hits counted on the named tank target enemy2 (count).
    static inline int enemy2 = 0;
    // Hits counted on the named tank target enemy3 (count).
    static inline int enemy3 = 0;
    // Hits counted on the named tank target enemy4 (count).
    static inline int enemy4 = 0;
    // Hits counted on named tank target number 2 (count).
    static inline int countertank2 = 0;
    // Hits counted on named tank target number 3 (count).
    static inline int countertank3 = 0;
    // Hits counted on named tank target number 4 (count).
    static inline int countertank4 = 0;
    // Hits counted on named tank target number 5 (count).
    static inline int countertank5 = 0;
    // Hits counted on named tank target number 6 (count).
    static inline int countertank6 = 0;
};

}  // namespace hc
