#pragma once
// Lets a touch joystick walk and turn a character: while the stick is held the
// object turns towards the stick direction (seen from the main camera, or in
// world axes when there is none) and walks forward through its
// CharacterController; gravity pulls it down whenever it is off the ground.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class JoystickCharacterDriver : public Component {
public:
    std::string joystick = "MoveJoystick";  // name of the joystick in the kit
    float moveSpeed = 5;                    // m/s at full deflection
    float turnSpeed = 360;                  // degrees/s the facing turns towards the stick
    float gravity = 9.81f;                  // m/s², applied while not grounded

    // Turns and walks for this frame's scaled time; needs a CharacterController on the object.
    void onFrame() override;

private:
    float fallSpeed_ = 0;  // m/s downwards, reset on landing
};

}  // namespace hc
