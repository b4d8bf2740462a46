#pragma once
// Lets a touch joystick drive a car on its physics body: stick up/down is the
// throttle (a force along the car's forward), stick left/right steers. The
// car turns only while it rolls, and its tyres hold it: sideways velocity is
// bled away every step so that it follows its nose. Letting go of the stick
// (or centring it) brakes by a drag on its ground speed.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class JoystickCarDriver : public Component {
public:
    std::string joystick = "MoveJoystick";  // name of the joystick in the kit
    float motorForce = 1500;                // N along the car's forward at full throttle
    float maxSpeed = 20;                    // m/s; no more drive force above it
    float steerSpeed = 90;                  // degrees/s at full lock, reached from kFullLockSpeed on
    float brakeDrag = 1;                    // fraction of ground speed lost per second with no throttle
    float grip = 8;                         // fraction of sideways speed removed per second (tyre grip)

    // Speed (m/s) from which steering turns at the full steerSpeed; slower, proportionally less.
    static constexpr float kFullLockSpeed = 5;

    // Drives for one fixed step; needs a dynamic PhysicsBody and a collider on the object.
    void onPhysicsStep() override;
};

}  // namespace hc
