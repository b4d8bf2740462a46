/*
 * Ties each collider's presence in the physics scene to its component being enabled, and registers
 * the three concrete shapes with their fields. The bodies themselves are made and removed by
 * PhysicsScene.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

void Collider::onEnable() { scene().physics().addCollider(*this); }

void Collider::onDisable() { scene().physics().removeCollider(*this); }

void Collider::onDestroy() { scene().physics().removeCollider(*this); }

void Collider::rebuild() {
    // A disabled collider needs no work here, since onEnable adds it again later. Otherwise the
    // old body is removed before the new one is added.
    if (!isActiveAndEnabled()) return;
    scene().physics().removeCollider(*this);
    scene().physics().addCollider(*this);
}

// The clamp maps a direction of 5 to 2 (Z) and -1 to 0 (X).
Shape CapsuleCollider::shape() const { return Shape::capsule(center, radius, height, std::clamp(direction, 0, 2)); }

namespace {

// Registers what all collider types share, so a field added to the base class needs only one entry
// here.
template <class T>
void colliderFields(ClassBuilder<T>& c) {
    c.field("center", &T::center);
    c.field("isTrigger", &T::isTrigger);
    c.field("navigation", &T::navigation);
    c.field("friction", &T::friction);
    c.op("rebuild", &T::rebuild);
}

const Registration<BoxCollider> boxReg("BoxCollider", [](ClassBuilder<BoxCollider>& c) {
    colliderFields(c);
    c.field("size", &BoxCollider::size);
});
const Registration<SphereCollider> sphereReg("SphereCollider", [](ClassBuilder<SphereCollider>& c) {
    colliderFields(c);
    c.field("radius", &SphereCollider::radius);
});
const Registration<CapsuleCollider> capsuleReg("CapsuleCollider", [](ClassBuilder<CapsuleCollider>& c) {
    colliderFields(c);
    c.field("radius", &CapsuleCollider::radius);
    c.field("height", &CapsuleCollider::height);
    c.field("direction", &CapsuleCollider::direction);
});

}  // namespace
}  // namespace hc
