#include "platform/kits/JoystickCharacterDriver.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/kits/StickDriving.h"
#include "platform/physics/CharacterController.h"

namespace hc {

namespace {

// Downward push (m) while grounded, so that the controller keeps touching the
// ground and stays grounded on gentle slopes.
constexpr float kGroundPush = 0.05f;
// Fastest fall (m/s): air drag holds a falling body at about this speed.
constexpr float kTerminalFallSpeed = 55.0f;

}  // namespace

void JoystickCharacterDriver::onFrame() {
    const float dt = stick::frameTime(world());
    if (dt <= 0) return;
    CharacterController* controller = get<CharacterController>();
    if (!controller) return;

    // The stick's up is the camera's forward (on the ground plane).
    const Vec2 axes = stick::heldAxes(world(), joystick);
    Vec3 delta = stick::steer(object(), axes, turnSpeed, moveSpeed, dt).value_or(Vec3(0));

    if (controller->isGrounded()) {
        fallSpeed_ = 0;
        delta.y -= kGroundPush;
    } else {
        fallSpeed_ = std::min(fallSpeed_ + gravity * dt, kTerminalFallSpeed);
        delta.y -= fallSpeed_ * dt;
    }
    controller->move(delta);
}

static const Registration<JoystickCharacterDriver> registration(
    "JoystickCharacterDriver", [](ClassBuilder<JoystickCharacterDriver>& c) {
        c.field("joystick", &JoystickCharacterDriver::joystick);
        c.field("moveSpeed", &JoystickCharacterDriver::moveSpeed);
        c.field("turnSpeed", &JoystickCharacterDriver::turnSpeed);
        c.field("gravity", &JoystickCharacterDriver::gravity);
    });

}  // namespace hc
