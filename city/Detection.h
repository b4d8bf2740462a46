#pragma once
// On a drivable car: driven onto a parking place (a collider named "Parking"
// up to 20 units below it), the car is snapped into the place once: it stops
// being moved by physics, takes the place's reference position (keeping its
// own height) and rotation, and `parking` is activated.
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class Detection : public Component {
public:
    ObjectRef parkingRef;       // where a parked car stands and which way it faces (content)
    ObjectRef parking;          // activated once the car is parked (content)
    bool status = false;        // parked
    std::optional<RayHit> hit;  // last downward ray result (its collider pointer is not kept)

    static constexpr float kRayLength = 20;  // units

    void onFrame() override;
};

}  // namespace hc
