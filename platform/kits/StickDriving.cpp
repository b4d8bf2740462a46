/*
 * Turns a stick reading into a facing and a step for the drivers. steer sets the rotation itself
 * but only returns the step, leaving the caller to move the object. WalkerRest alone keeps state
 * between calls.
 */
#include "platform/kits/StickDriving.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickCharacterDriver.h"
#include "platform/kits/JoystickKit.h"
#include "platform/ui/Camera.h"

namespace hc::stick {

float frameTime(const World& world) { return std::min(world.time().deltaTime, kLongestFrame); }

Vec2 heldAxes(World& world, const std::string& joystick) {
    const JoystickKit& kit = world.service<JoystickKit>();
    return kit.held(joystick) ? kit.axes(joystick) : Vec2(0);
}

std::optional<Vec3> steer(SceneObject& self, Vec2 axes, float turnSpeed, float speed, float dt) {
    // Diagonals are no faster: axes (1, 1) have length 1.41, cut to 1.
    const float deflection = std::min(1.0f, glm::length(axes));
    if (deflection <= 1e-4f) return std::nullopt;
    const Camera* camera = Camera::main();
    const float viewYaw = camera ? camera->object().eulerAngles().y : 0.0f;
    // x comes first so that stick up is 0 degrees and right, (1, 0), is 90.
    const float stickYaw = std::atan2(axes.x, axes.y) * kRadToDeg;
    const Vec3 euler = self.eulerAngles();
    const float yaw = moveTowardsAngle(euler.y, viewYaw + stickYaw, turnSpeed * dt);
    self.setEulerAngles({euler.x, yaw, euler.z});
    // Steps along the yaw reached this frame, so a character still turning walks a curve.
    const Vec3 forward = quatFromEuler({0, yaw, 0}) * Vec3(0, 0, 1);
    return forward * (speed * deflection * dt);
}

bool shown(const ObjectRef& panel) {
    const SceneObject* element = panel.get();
    return element && element->activeInHierarchy();
}

void WalkerRest::set(const Component& driver, bool rest) {
    if (rest == rested_) return;
    if (JoystickCharacterDriver* walker = driver.get<JoystickCharacterDriver>()) {
        if (rest && !walker->enabled()) return;  // someone else stopped it: not ours to give back
        walker->setEnabled(!rest);
        rested_ = rest;
    } else {
        // Without a walker there is nothing to give back, so the debt is dropped.
        rested_ = false;
    }
}

}  // namespace hc::stick
