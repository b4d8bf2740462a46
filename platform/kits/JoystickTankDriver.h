#pragma once
// Lets a touch joystick drive a tank: stick left/right turns the hull on the
// spot, stick up/down drives it forward or back along its heading. It moves
// through the object's CharacterController when there is one (with gravity),
// else by setting its PhysicsBody's ground velocity, else by moving the
// transform directly.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class JoystickTankDriver : public Component {
public:
    std::string joystick = "MoveJoystick";  // name of the joystick in the kit
    float moveSpeed = 4;                    // m/s forward or back at full deflection
    float turnSpeed = 60;                   // degrees/s the hull turns at full deflection

    // Drives for this frame's scaled time.
    void onFrame() override;

private:
    bool driving_ = false;  // the body was given a ground velocity last frame
};

}  // namespace hc
