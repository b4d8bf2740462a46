/*
 * Works out the new heading and position from the two sticks and writes them straight to the
 * object's transform. onStart prepares the body once; onFrame turns first and then moves along the
 * heading just set.
 */
#include "platform/kits/JoystickHelicopterDriver.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/kits/StickDriving.h"
#include "platform/physics/PhysicsBody.h"

namespace hc {

void JoystickHelicopterDriver::onStart() {
    if (PhysicsBody* body = get<PhysicsBody>(); body && !body->isKinematic) body->setKinematic(true);
}

void JoystickHelicopterDriver::onFrame() {
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    const Vec2 lift = stick::heldAxes(world(), liftJoystick);
    const Vec2 move = stick::heldAxes(world(), moveJoystick);
    // With both sticks centred the transform is not written at all, so it hovers.
    if (lift == Vec2(0) && move == Vec2(0)) return;

    SceneObject& self = object();
    // Heading only: the helicopter keeps whatever pitch and roll content gave it.
    const Vec3 euler = self.eulerAngles();
    const float yaw = euler.y + lift.x * yawSpeed * dt;
    self.setEulerAngles({euler.x, yaw, euler.z});

    // Built from yaw alone, so a pitched nose does not tilt the ground movement up or down.
    const Quat heading = quatFromEuler({0, yaw, 0});
    Vec3 ground(move.x, 0, move.y);
    if (const float len = glm::length(ground); len > 1) ground /= len;  // diagonal no faster than straight
    // Climb is added after the length limit, so it takes nothing from ground speed: both at full
    // give 10 m/s across and 5 m/s up.
    const Vec3 velocity = heading * ground * moveSpeed + Vec3(0, lift.y * climbSpeed, 0);
    self.setPosition(self.position() + velocity * dt);
}

static const Registration<JoystickHelicopterDriver> registration(
    "JoystickHelicopterDriver", [](ClassBuilder<JoystickHelicopterDriver>& c) {
        c.field("liftJoystick", &JoystickHelicopterDriver::liftJoystick);
        c.field("moveJoystick", &JoystickHelicopterDriver::moveJoystick);
        c.field("climbSpeed", &JoystickHelicopterDriver::climbSpeed);
        c.field("moveSpeed", &JoystickHelicopterDriver::moveSpeed);
        c.field("yawSpeed", &JoystickHelicopterDriver::yawSpeed);
    });

}  // namespace hc
