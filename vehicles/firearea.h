#pragma once
#include "platform/core/Component.h"

namespace hc {

// The fire-area counter of the shooting missions: how many targets tagged "enemy" the
// player's shots have hit, shown on the fire-area text.
// FIXME: behaviour comes with the vehicle and prop behaviours work; only the shared flags exist so far.
class firearea : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Targets tagged "enemy" hit by the player's shots (count).
    static inline int counter = 0;
};

}  // namespace hc
