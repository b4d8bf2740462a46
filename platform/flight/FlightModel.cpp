/*
 * Turns the stored stick into eased roll and pitch rates, the rates into angles, and the angles
 * with Speed into a rotation and a velocity, once per physics step. Rudder and throttle instead
 * act on yaw_ and Speed at the moment of the call, so a held control has to be sent again each
 * frame. The three angles are the master copy: they are read from the object at start and written
 * over its rotation each step, so a turn given to the object from elsewhere does not last.
 */
#include "platform/flight/FlightModel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/flight/FlightMessages.h"
#include "platform/flight/Projectile.h"
#include "platform/physics/PhysicsBody.h"

namespace hc {

namespace {

constexpr float kSimpleLimit = 80;  // degrees of pitch and roll simple control allows
constexpr float kNoInput = 0.05f;   // stick below this lets a locked axis level off

float fraction(float perSecond, float dt) { return std::clamp(perSecond * dt, 0.0f, 1.0f); }

}  // namespace

void FlightModel::AxisControl(Vec2 stick) { stickInput = Vec3(stick.x, stick.y, 0); }

void FlightModel::TurnControl(float value) {
    rudderInput = value;
    if (FixedY) return;
    yaw_ = wrapAngle(yaw_ + world().time().deltaTime * value * YawSpeed);
}

void FlightModel::SpeedUp(float v) {
    throttleInput = v;
    if (!(v >= 0)) return;  // negative (or not a number): no throttle
    // With v = 1 and a 0.02 s frame the fraction is 0.2, so 20 m/s under a MaxSpeed of 70 becomes
    // 30. The clamp stops a long frame from overshooting MaxSpeed.
    Speed += (MaxSpeed - Speed) * std::clamp(v * 10 * world().time().deltaTime, 0.0f, 1.0f);
}

Vec3 FlightModel::velocity() const {
    // The body's own velocity comes first because contacts, or Grip without DirectVelocity, can
    // make it differ from the nose direction.
    if (const PhysicsBody* body = get<PhysicsBody>(); body && body->isActiveAndEnabled()) return body->velocity();
    return object().forward() * Speed;
}

void FlightModel::onStart() {
    const Vec3 e = object().eulerAngles();
    pitch_ = wrapAngle(e.x);
    yaw_ = wrapAngle(e.y);
    // roll_ counts right wing down as positive, the opposite of the Euler z angle; onPhysicsStep
    // negates it back.
    roll_ = -wrapAngle(e.z);
}

float FlightModel::advance(float angle, float rate, float input, bool locked, float dt) const {
    angle += rate * dt;
    if (locked) {
        // With Level 2 and a 0.02 s step, 4% of the lean goes each step: 10° becomes 9.6°. The
        // lock is tested before SimpleControl, so LockLimit replaces the 80° limit on a locked
        // axis.
        if (std::fabs(input) < kNoInput) angle -= angle * fraction(Level, dt);
        return std::clamp(angle, -LockLimit, LockLimit);
    }
    if (SimpleControl) return std::clamp(angle, -kSimpleLimit, kSimpleLimit);
    return wrapAngle(angle);
}

void FlightModel::onPhysicsStep() {
    const float dt = world().time().fixedDeltaTime;
    rollRate_ += (stickInput.x * RollSpeed - rollRate_) * fraction(Ease, dt);
    pitchRate_ += (stickInput.y * PitchSpeed - pitchRate_) * fraction(Ease, dt);
    roll_ = advance(roll_, rollRate_, stickInput.x, FixedZ, dt);
    pitch_ = advance(pitch_, pitchRate_, stickInput.y, FixedX, dt);
    // Uses the roll just advanced: at 30° of bank the sine is 0.5, so a TurnSpeed of 60 turns 30°
    // per second.
    if (SimpleControl && !FixedY) yaw_ = wrapAngle(yaw_ + TurnSpeed * std::sin(roll_ * kDegToRad) * dt);

    Speed -= Speed * fraction(SpeedDrag, dt);
    if (SimpleControl) Speed = std::max(Speed, MinSpeed);
    // std::max above hands a NaN Speed through unchanged, so this test has to follow it to keep
    // NaN out of the position and velocity.
    if (!std::isfinite(Speed)) Speed = MinSpeed;

    SceneObject& self = object();
    self.setRotation(quatFromEuler({pitch_, yaw_, -roll_}));
    const Vec3 wanted = self.forward() * Speed;
    PhysicsBody* body = get<PhysicsBody>();
    if (!body || !body->isActiveAndEnabled() || body->isKinematic) {
        self.setPosition(self.position() + wanted * dt);
        return;
    }
    // Without DirectVelocity only part of the gap is closed each step: Grip 3 at 0.02 s gives 6%,
    // so the aircraft drifts before it follows its nose.
    if (DirectVelocity) body->setVelocity(wanted);
    else
        body->addForce((wanted - body->velocity()) * fraction(Grip, dt), ForceKind::VelocityChange);
    // The angles alone decide the attitude, so spin picked up in a contact is cleared.
    body->setAngularVelocity(Vec3(0));
}

void FlightModel::onContactBegin(const Contact& contact) {
    SceneObject* other = contact.other.get();
    // Projectiles send their own ApplyDamage, so counting their contact here would hurt the
    // aircraft twice.
    if (!other || other->get<Projectile>() || CollisionDamage <= 0) return;
    sendFlightMessage(object(), "ApplyDamage", {Value(CollisionDamage), Value(contact.other)}, true);
}

static const Registration<FlightModel> registration("FlightModel", [](ClassBuilder<FlightModel>& c) {
    c.field("MaxSpeed", &FlightModel::MaxSpeed);
    c.field("MinSpeed", &FlightModel::MinSpeed);
    c.field("SpeedDrag", &FlightModel::SpeedDrag);
    c.field("RollSpeed", &FlightModel::RollSpeed);
    c.field("PitchSpeed", &FlightModel::PitchSpeed);
    c.field("YawSpeed", &FlightModel::YawSpeed);
    c.field("Ease", &FlightModel::Ease);
    c.field("TurnSpeed", &FlightModel::TurnSpeed);
    c.field("LockLimit", &FlightModel::LockLimit);
    c.field("Level", &FlightModel::Level);
    c.field("Grip", &FlightModel::Grip);
    c.field("CollisionDamage", &FlightModel::CollisionDamage);
    c.field("SimpleControl", &FlightModel::SimpleControl);
    c.field("FixedX", &FlightModel::FixedX);
    c.field("FixedY", &FlightModel::FixedY);
    c.field("FixedZ", &FlightModel::FixedZ);
    c.field("DirectVelocity", &FlightModel::DirectVelocity);
    c.field("Speed", &FlightModel::Speed);
    c.field("stickInput", &FlightModel::stickInput);
    c.field("rudderInput", &FlightModel::rudderInput);
    c.field("throttleInput", &FlightModel::throttleInput);
});

}  // namespace hc
