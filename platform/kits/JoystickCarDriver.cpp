#include "platform/kits/JoystickCarDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/kits/StickDriving.h"
#include "platform/physics/PhysicsBody.h"

namespace hc {

namespace {

// Stick deflections smaller than this count as centred.
constexpr float kDeadZone = 0.01f;

// `v` turned about the vertical axis by `degrees`.
Vec3 yawed(const Vec3& v, float degrees) { return glm::angleAxis(degrees * kDegToRad, Vec3(0, 1, 0)) * v; }

}  // namespace

void JoystickCarDriver::onPhysicsStep() {
    PhysicsBody* body = get<PhysicsBody>();
    if (!body || !body->isActiveAndEnabled() || body->isKinematic) return;
    const float dt = world().time().fixedDeltaTime;

    const Vec2 axes = stick::heldAxes(world(), joystick);
    const float throttle = std::abs(axes.y) > kDeadZone ? axes.y : 0.0f;
    const float steer = std::abs(axes.x) > kDeadZone ? axes.x : 0.0f;

    SceneObject& self = object();
    Vec3 forward = self.forward();
    forward.y = 0;
    if (glm::dot(forward, forward) < 1e-6f) return;  // standing on its nose: no grip on the road
    forward = glm::normalize(forward);

    Vec3 v = body->velocity();
    const float forwardSpeed = glm::dot(v, forward);

    // Steering: proportional to speed up to full lock; reversing turns the other way.
    const float rolling = std::clamp(std::abs(forwardSpeed) / kFullLockSpeed, 0.0f, 1.0f);
    const float angle = steer * steerSpeed * dt * rolling * (forwardSpeed < 0 ? -1.0f : 1.0f);
    if (angle != 0) {
        self.rotate({0, angle, 0}, Space::World);
        v = yawed(v, angle);  // the tyres carry the momentum round
    }

    // Grip: sliding sideways to the (new) heading dies away.
    forward = yawed(forward, angle);
    const Vec3 side(forward.z, 0, -forward.x);
    v -= side * (glm::dot(v, side) * std::min(1.0f, grip * dt));

    if (throttle == 0) {
        // Stick idle: brake on the ground-plane speed, leave falling alone.
        const float keep = std::max(0.0f, 1.0f - brakeDrag * dt);
        v.x *= keep;
        v.z *= keep;
    }
    body->setVelocity(v);

    // Drive force while under the top speed in the direction asked.
    if (throttle != 0 && glm::dot(v, forward) * (throttle > 0 ? 1.0f : -1.0f) < maxSpeed)
        body->addRelativeForce({0, 0, throttle * motorForce});
}

static const Registration<JoystickCarDriver> registration("JoystickCarDriver", [](ClassBuilder<JoystickCarDriver>& c) {
    c.field("joystick", &JoystickCarDriver::joystick);
    c.field("motorForce", &JoystickCarDriver::motorForce);
    c.field("maxSpeed", &JoystickCarDriver::maxSpeed);
    c.field("steerSpeed", &JoystickCarDriver::steerSpeed);
    c.field("brakeDrag", &JoystickCarDriver::brakeDrag);
    c.field("grip", &JoystickCarDriver::grip);
});

}  // namespace hc
