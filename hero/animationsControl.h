#pragma once
#include "platform/core/Component.h"

namespace hc {

// The hero's animation and surroundings: climbing, the roof volumes and the death
// from touching the floor while up on a roof.
// FIXME: behaviour comes with the hero animation work; only the shared flags exist so far.
class animationsControl : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The hero is up on the roof, where touching the floor kills him.
    static inline bool roof = false;
    // One-shot latch: the roof-fall death has been played.
    static inline bool B_death = false;
};

}  // namespace hc
