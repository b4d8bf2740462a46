/*
 * Flies a shot and turns its first valid hit into messages, an optional explosion and its own
 * removal. Hits come from a ray along the path of the last step and from the physics callbacks,
 * and both end in hit(), where spent_ lets just one take effect. Each physics step tests the path
 * first, then the age, then steers, and last moves the object if it has no body.
 */
#include "platform/flight/Projectile.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/flight/FlightMessages.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

void Projectile::onStart() {
    // launchVelocity, Speed and the facing are read once here, so they must be set before the
    // start.
    setVelocity(launchVelocity + object().forward() * Speed);
    last_ = object().position();
}

// velocity_ is kept even when a body does the moving, because homing steers from this copy and not
// from the body's velocity.
void Projectile::setVelocity(const Vec3& v) {
    velocity_ = v;
    if (PhysicsBody* body = get<PhysicsBody>(); body && body->isActiveAndEnabled() && !body->isKinematic)
        body->setVelocity(v);
}

void Projectile::onPhysicsStep() {
    if (spent_) return;
    const float dt = world().time().fixedDeltaTime;
    SceneObject& self = object();
    const Vec3 here = self.position();

    // The way flown during the last step: the first solid collider on it is hit.
    const Vec3 way = here - last_;
    const float length = glm::length(way);
    if (length > 1e-4f) {
        // The ray covers the gap a fast shot leaves between steps: at 500 m/s with dt 0.02 that is
        // 10 m, enough to pass a thin collider. The first hit that survives the filters ends the
        // step, so the order of the results decides what is struck.
        for (const RayHit& h : scene().physics().raycastAll(last_, way / length, length)) {
            SceneObject* other = h.object.get();
            const auto* collider = dynamic_cast<const Collider*>(h.collider);
            if (!other || (collider && collider->isTrigger)) continue;
            if (sameAircraft(*other, self)) continue;
            if (SceneObject* owner = Owner.get(); owner && sameAircraft(*other, *owner)) continue;
            if (other->get<Projectile>()) continue;
            hit(*other, h.point);
            return;
        }
    }
    // Moved up only once the path behind is found clear, so successive rays join without gaps.
    last_ = here;

    age_ += dt;
    if (age_ >= LifeTime) {
        spent_ = true;
        world().destroy(&self);
        return;
    }

    // Homing: the velocity turns towards the target by at most TurnRate this step.
    if (TurnRate > 0) {
        // When the target is gone or inactive the shot keeps its present velocity.
        if (SceneObject* target = Target.get(); target && target->activeInHierarchy()) {
            const Vec3 to = target->position() - here;
            const float speed = glm::length(velocity_);
            // Keeps normalize and the division by speed away from vectors of almost no length.
            if (glm::dot(to, to) > 1e-6f && speed > 1e-3f) {
                const Vec3 from = velocity_ / speed;
                const Vec3 want = glm::normalize(to);
                // Rounding can push the dot product just past 1, where acos would give NaN.
                const float angle = std::acos(std::clamp(glm::dot(from, want), -1.0f, 1.0f));
                // A TurnRate of 90 with dt 0.02 allows 1.8 degrees. A target 30 degrees off is
                // approached by that much, and one within 1.8 degrees is faced exactly.
                const float step = TurnRate * kDegToRad * dt;
                Vec3 dir = want;
                if (angle > step) {
                    Vec3 axis = glm::cross(from, want);
                    // A target straight behind gives a cross product near zero, which cannot be
                    // normalized, so the turn goes about the shot's own up axis.
                    if (glm::dot(axis, axis) < 1e-10f) axis = self.up();
                    dir = glm::angleAxis(step, glm::normalize(axis)) * from;
                }
                setVelocity(dir * speed);
                self.setRotation(lookRotation(dir));
            }
        }
    }
    if (!get<PhysicsBody>()) self.setPosition(here + velocity_ * dt);
}

void Projectile::onTriggerEnter(const Contact& contact) {
    if (SceneObject* other = contact.other.get()) hit(*other, contact.point);
}

void Projectile::onContactBegin(const Contact& contact) {
    if (SceneObject* other = contact.other.get()) hit(*other, contact.point);
}

// Repeats the filters of the path test because the physics callbacks pass on whatever they
// touched.
void Projectile::hit(SceneObject& other, const Vec3& point) {
    if (spent_) return;
    SceneObject& self = object();
    if (sameAircraft(other, self) || other.get<Projectile>()) return;
    if (SceneObject* owner = Owner.get(); owner && sameAircraft(other, *owner)) return;
    if (const Collider* c = other.get<Collider>(); c && c->isTrigger) return;
    // Set before any message goes out, so a handler that causes another contact cannot make this
    // shot hit twice.
    spent_ = true;
    const ObjectRef otherRef = other.ref();
    sendFlightMessage(self, "OnProjectileHit", {Value(otherRef)});
    // Looked up again through the reference, since a handler of the message above may have removed
    // the object that was struck.
    if (SceneObject* o = otherRef.get()) sendFlightMessage(*o, "ApplyDamage", {Value(Damage), Value(Owner)}, true);
    if (!Explosion.empty()) world().instantiate(Explosion, point, self.rotation());
    world().destroy(&self);
}

static const Registration<Projectile> registration("Projectile", [](ClassBuilder<Projectile>& c) {
    c.field("Damage", &Projectile::Damage);
    c.field("Speed", &Projectile::Speed);
    c.field("LifeTime", &Projectile::LifeTime);
    c.field("TurnRate", &Projectile::TurnRate);
    c.field("Explosion", &Projectile::Explosion);
    c.field("Owner", &Projectile::Owner);
    c.field("Target", &Projectile::Target);
    c.field("launchVelocity", &Projectile::launchVelocity);
});

}  // namespace hc
