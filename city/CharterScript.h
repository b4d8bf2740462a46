#pragma once
// Route follower of citizens, traffic cars and street enemies: walks its route
// as a closed loop (after the last waypoint straight back to the first) and
// stops for the hero.
//
// Every frame a look-ahead ray of 6 units is cast forward from
// (position + frontoffSets). Nothing ahead: one route step. The hero (tag
// "Player") ahead: this component and the `tyrerotate` wheel spinners of the
// object's children 0 to 3 are switched off, for good until another component
// switches them on. A collider named "carMesh" ahead (another car): no step
// this frame, so cars queue behind each other. Anything else: one step.
#include "city/RouteWalker.h"

namespace hc {

class CharterScript : public RouteWalker {
public:
    static constexpr float kLookAhead = 6;  // units

    void onFrame() override;
};

}  // namespace hc
