#pragma once
#include "platform/core/Component.h"

namespace hc {

// The legacy flight component of the hero, which sends the landing cue once.
// FIXME: behaviour comes with the hero flight work; only the shared flags exist so far.
class supermanFlying : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // One-shot latch: the landing cue has been sent.
    static inline bool herofly = false;
};

}  // namespace hc
