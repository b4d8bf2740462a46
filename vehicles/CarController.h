#pragma once
#include "platform/core/Component.h"

namespace hc {

// The car the hero drives: leaving the car, the tank fire button and the destinations
// of the car missions.
// FIXME: behaviour comes with the car controller work; only the shared flags exist so far.
class CarController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Stage reached in a car mission: 0 none, then 1, 2 or 3 as destinations are reached.
    static inline int destinationcount = 0;
};

}  // namespace hc
