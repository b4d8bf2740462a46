#pragma once
// Lets two touch joysticks fly a helicopter: the lift stick climbs or descends
// (y) and turns it (x); the move stick flies it forward or back (y) and
// sideways (x) in its own heading. Movement is kinematic: the object is
// placed each frame by scaled time, and a PhysicsBody on it is made
// kinematic at start so that gravity and collisions do not fight the pilot.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class JoystickHelicopterDriver : public Component {
public:
    std::string liftJoystick = "LeftJoystick";   // y climb/descend, x yaw
    std::string moveJoystick = "RightJoystick";  // y forward/back, x strafe
    float climbSpeed = 5;                        // m/s up or down at full deflection
    float moveSpeed = 10;                        // m/s over the ground at full deflection
    float yawSpeed = 90;                         // degrees/s at full deflection

    // Makes the object's PhysicsBody (if any) kinematic.
    void onStart() override;
    // Flies for this frame's scaled time.
    void onFrame() override;
};

}  // namespace hc
