#pragma once
#include "platform/core/Component.h"

namespace hc {

// A route-following citizen that reacts when touched by a bullet; a shot citizen can
// fail the level.
// FIXME: behaviour comes with the walking characters work; only the shared flags exist so far.
class CitizensController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Citizens that may still be shot before the level fails (count); 0 or less fails it.
    static inline int citizenslife = 0;
};

}  // namespace hc
