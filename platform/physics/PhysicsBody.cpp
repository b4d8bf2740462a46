/*
 * Gives an object's collider the behaviour of a moving body. The component holds settings only:
 * velocities and forces go straight to the physics world, through a body looked up from the
 * object's collider on every call. Changes of motion type or gravity, and enabling or disabling,
 * instead ask the physics scene to refresh that body.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace hc {

namespace {

// Maps the component's force kinds to those of the physics world one to one. A new ForceKind needs
// a case here, or it falls through to the plain Force at the end.
ForceMode modeOf(ForceKind k) {
    switch (k) {
        case ForceKind::Force: return ForceMode::Force;
        case ForceKind::Acceleration: return ForceMode::Acceleration;
        case ForceKind::Impulse: return ForceMode::Impulse;
        case ForceKind::VelocityChange: return ForceMode::VelocityChange;
    }
    return ForceMode::Force;
}

}  // namespace

// The body behind this object's collider, or a null id.
static BodyId bodyOf(const PhysicsBody& pb) {
    // Nothing is cached, so a body replaced by Collider::rebuild is picked up by the next call.
    Collider* c = pb.scene().physics().colliderOf(pb.object());
    if (!c) return {};
    return pb.scene().physics().bodyIdOf(*c);
}

// Reads as zero when the world has no velocity to give for the body.
Vec3 PhysicsBody::velocity() const { return scene().physics().world().linearVelocity(bodyOf(*this)).value_or(Vec3(0)); }
// Non-finite values from game code are ignored (and logged once) rather than
// thrown out of the frame by the physics world.
void PhysicsBody::setVelocity(const Vec3& v) {
    if (!scene().physics().refuseNonFinite(*this, "velocity", v))
        scene().physics().world().setLinearVelocity(bodyOf(*this), v);
}
Vec3 PhysicsBody::angularVelocity() const {
    return scene().physics().world().angularVelocity(bodyOf(*this)).value_or(Vec3(0));
}
void PhysicsBody::setAngularVelocity(const Vec3& v) {
    if (!scene().physics().refuseNonFinite(*this, "angular velocity", v))
        scene().physics().world().setAngularVelocity(bodyOf(*this), v);
}
void PhysicsBody::addForce(const Vec3& f, ForceKind k) {
    if (!scene().physics().refuseNonFinite(*this, "force", f))
        scene().physics().world().addForce(bodyOf(*this), f, modeOf(k));
}
// Differs from addForce only in the world call, which takes the vector in the body's own axes; the
// finite check and the mode mapping are the same.
void PhysicsBody::addRelativeForce(const Vec3& f, ForceKind k) {
    if (!scene().physics().refuseNonFinite(*this, "force", f))
        scene().physics().world().addRelativeForce(bodyOf(*this), f, modeOf(k));
}
void PhysicsBody::addTorque(const Vec3& t, ForceKind k) {
    if (!scene().physics().refuseNonFinite(*this, "torque", t))
        scene().physics().world().addTorque(bodyOf(*this), t, modeOf(k));
}
void PhysicsBody::addRelativeTorque(const Vec3& t, ForceKind k) {
    if (!scene().physics().refuseNonFinite(*this, "torque", t))
        scene().physics().world().addRelativeTorque(bodyOf(*this), t, modeOf(k));
}

void PhysicsBody::setKinematic(bool on) {
    // The field is stored even when the object has no collider. Assigning isKinematic directly
    // changes the field without this refresh of the body.
    isKinematic = on;
    if (Collider* c = scene().physics().colliderOf(object())) scene().physics().refreshBody(*c);
}

void PhysicsBody::setGravity(bool on) {
    useGravity = on;
    if (Collider* c = scene().physics().colliderOf(object())) scene().physics().refreshBody(*c);
}

void PhysicsBody::onEnable() {
    // Refreshes a collider that was already there, so adding this component at run time can turn a
    // static body into a moving one.
    if (Collider* c = scene().physics().colliderOf(object())) scene().physics().refreshBody(*c);
}

void PhysicsBody::onDisable() {
    if (Collider* c = scene().physics().colliderOf(object())) scene().physics().refreshBody(*c);
}

// Only the settings and the two switches are registered here; the velocity and force methods are
// not.
static const Registration<PhysicsBody> registration("PhysicsBody", [](ClassBuilder<PhysicsBody>& c) {
    c.field("mass", &PhysicsBody::mass);
    c.field("isKinematic", &PhysicsBody::isKinematic);
    c.field("useGravity", &PhysicsBody::useGravity);
    c.field("drag", &PhysicsBody::drag);
    c.field("angularDrag", &PhysicsBody::angularDrag);
    c.op("setKinematic", &PhysicsBody::setKinematic);
    c.op("setGravity", &PhysicsBody::setGravity);
});

}  // namespace hc
