/*
 * Turns the hull first, then builds a level velocity from the new heading and hands it to the
 * first usable mover. Only the body path needs memory between frames, which driving_ holds.
 */
#include "platform/kits/JoystickTankDriver.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/kits/StickDriving.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsBody.h"

namespace hc {

void JoystickTankDriver::onFrame() {
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    const Vec2 axes = stick::heldAxes(world(), joystick);

    SceneObject& self = object();
    if (axes.x != 0) {
        const Vec3 euler = self.eulerAngles();
        self.setEulerAngles({euler.x, euler.y + axes.x * turnSpeed * dt, euler.z});
    }
    Vec3 forward = self.forward();
    forward.y = 0;
    // Normalising keeps full speed on a slope, where the flattened forward is shorter than 1. A
    // hull pointing straight up has no heading, and zero avoids dividing by its length.
    forward = glm::dot(forward, forward) > 1e-6f ? glm::normalize(forward) : Vec3(0);
    const Vec3 velocity = forward * (axes.y * moveSpeed);

    if (CharacterController* controller = get<CharacterController>(); controller && controller->isActiveAndEnabled()) {
        // Called with the stick centred too, so gravity keeps acting on a standing tank.
        controller->simpleMove(velocity);  // simpleMove adds gravity
        return;
    }
    if (PhysicsBody* body = get<PhysicsBody>(); body && body->isActiveAndEnabled() && !body->isKinematic) {
        // Tracks hold the ground: the stick sets the ground speed, and letting
        // go stops it once; falling and outside pushes are left to physics.
        if (axes.y != 0 || driving_) {
            const float fall = body->velocity().y;
            body->setVelocity({velocity.x, fall, velocity.z});
        }
        // Updated after the test above: on the frame of release it is still true, so zero ground
        // speed is set once, and later frames leave the body alone.
        driving_ = axes.y != 0;
        return;
    }
    self.setPosition(self.position() + velocity * dt);
}

static const Registration<JoystickTankDriver> registration("JoystickTankDriver",
                                                           [](ClassBuilder<JoystickTankDriver>& c) {
                                                               c.field("joystick", &JoystickTankDriver::joystick);
                                                               c.field("moveSpeed", &JoystickTankDriver::moveSpeed);
                                                               c.field("turnSpeed", &JoystickTankDriver::turnSpeed);
                                                           });

}  // namespace hc
