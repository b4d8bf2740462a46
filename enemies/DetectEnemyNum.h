#pragma once
#include "platform/core/Component.h"

namespace hc {

// The hero's forward ray in the melee duel: finds which street enemy is ahead and asks
// it to turn and face the hero.
// FIXME: behaviour comes with the melee duel work; only the shared flags exist so far.
class DetectEnemyNum : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // 1-based number of the duel enemy currently faced; enemyDetector addresses it as list entry enemyTag - 1.
    static inline int enemyTag = 0;
    // Request latch: the next enemy found ahead turns to face the hero ("idle2") and the hero may punch.
    static inline bool anicontroller = true;
};

}  // namespace hc
