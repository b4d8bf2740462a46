#pragma once
#include "platform/core/Component.h"

namespace hc {

// On each duel enemy: measures the distance to the hero and lets an enemy that is not
// the one being faced stop facing him and walk on.
// FIXME: behaviour comes with the melee duel work; only the shared flags exist so far.
class PlayerDetector : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Distance in world units between the hero and the duel enemy being faced; 1.5 or less is melee range.
    static inline float distance = 0.0f;
};

}  // namespace hc
