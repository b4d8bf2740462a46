#include "platform/kits/JoystickCharacterDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Camera.h"
#include "platform/physics/CharacterController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/kits/JoystickKit.h"
#include "platform/core/World.h"

namespace hc {

namespace {

// Downward push (m) while grounded, so that the controller keeps touching the
// ground and stays grounded on gentle slopes.
constexpr float kGroundPush = 0.05f;
// Fastest fall (m/s): air drag holds a falling body at about this speed.
constexpr float kTerminalFallSpeed = 55.0f;
// Longest stretch of time (s) one frame's walk covers: what the physics can
// follow in one frame (eight fixed steps). A frame under a huge time scale
// moves the character this far, not into infinity.
constexpr float kLongestFrame = 0.16f;

}  // namespace

void JoystickCharacterDriver::onFrame() {
    const float dt = std::min(world().time().deltaTime, kLongestFrame);
    if (dt <= 0) return;
    CharacterController* controller = get<CharacterController>();
    if (!controller) return;

    Vec3 delta(0);
    const JoystickKit& kit = world().service<JoystickKit>();
    const Vec2 axes = kit.held(joystick) ? kit.axes(joystick) : Vec2(0);
    const float deflection = std::min(1.0f, glm::length(axes));
    if (deflection > 1e-4f) {
        // The stick's up is the camera's forward (on the ground plane).
        const Camera* camera = Camera::main();
        const float viewYaw = camera ? camera->object().eulerAngles().y : 0.0f;
        const float stickYaw = std::atan2(axes.x, axes.y) * kRadToDeg;
        SceneObject& self = object();
        const Vec3 euler = self.eulerAngles();
        const float yaw = moveTowardsAngle(euler.y, viewYaw + stickYaw, turnSpeed * dt);
        self.setEulerAngles({euler.x, yaw, euler.z});
        const Vec3 forward = quatFromEuler({0, yaw, 0}) * Vec3(0, 0, 1);
        delta += forward * (moveSpeed * deflection * dt);
    }

    if (controller->isGrounded()) {
        fallSpeed_ = 0;
        delta.y -= kGroundPush;
    } else {
        fallSpeed_ = std::min(fallSpeed_ + gravity * dt, kTerminalFallSpeed);
        delta.y -= fallSpeed_ * dt;
    }
    controller->move(delta);
}

static const Registration<JoystickCharacterDriver> registration("JoystickCharacterDriver",
                                                                [](ClassBuilder<JoystickCharacterDriver>& c) {
    c.field("joystick", &JoystickCharacterDriver::joystick);
    c.field("moveSpeed", &JoystickCharacterDriver::moveSpeed);
    c.field("turnSpeed", &JoystickCharacterDriver::turnSpeed);
    c.field("gravity", &JoystickCharacterDriver::gravity);
});

}  // namespace hc
