#pragma once
#include "platform/core/Component.h"

namespace hc {

// Strikes of the clip-animated hero against the one practice enemy of its scene:
// each landed strike recolours one of the enemy's life markers, the third knocks it down.
// FIXME: behaviour comes with the hero combat work; only the shared flags exist so far.
class HeroAttackController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Strikes landed on the practice enemy (count); 3 knocks it down and is then turned into 5 so the knock-down happens once.
    static inline int EnemyCounter1 = 0;
};

}  // namespace hc
