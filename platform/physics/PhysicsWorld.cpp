/*
 * Turns handle-based calls into work on a Bullet world. A handle leads to a slot that owns a shape
 * and rigid body, and the user indices on the Bullet object lead back to the slot, so contacts and
 * ray hits can find their user values. A step saves velocities, lets Bullet advance, then compares
 * the contact manifolds with the sorted `touching` list to buffer events. Between steps, taking a
 * body out ends its entries in that list, while teleporting it or switching its motion wakes its
 * neighbours. The list holds raw object pointers, so entries must go before their body does.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/physics/PhysicsRays.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hc {

using namespace physics_detail;

namespace {

// Manifold points at most this far apart count as touching, m.
constexpr btScalar kTouchDistance = 0.005f;
// Bullet's usual box margin; thin boxes get a smaller one so they keep their size.
constexpr btScalar kBoxMargin = 0.04f;

// Builds the shape centred on its own origin; the offset in `s.centre` is not applied here but in
// the body transform (see centreTransform).
std::unique_ptr<btCollisionShape> makeShape(const Shape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            // Bullet takes half extents, so a 1 m edge becomes 0.5.
            const btVector3 half = toBt(s.size * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            // The margin is capped at half the smallest half extent: a 0.1 m thick plate has half
            // 0.05 and gets 0.025, while a 1 m cube keeps 0.04.
            box->setMargin(std::min(kBoxMargin, half[half.minAxis()] * 0.5f));
            return box;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Capsule: {
            // Bullet measures a capsule between its cap centres, without the caps: height 2 and
            // radius 0.5 give 1. A height below two radii is clamped to 0, which leaves a sphere.
            const btScalar cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        }
    }
    // Reached only when `kind` holds a value outside the enum.
    return std::make_unique<btSphereShape>(s.radius);
}

}  // namespace

// --- Impl: bodies -----------------------------------------------------------

void PhysicsWorld::Impl::applyMotion(BodySlot& s) {
    // Runs on creation and on each change of motion, so it must undo whatever the previous motion
    // set, not just add to it.
    btRigidBody& b = *s.body;
    // Clears the three flags decided here and keeps the others, so a former static or kinematic
    // mark cannot survive a switch.
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    switch (s.motion) {
        case Motion::Static:
            b.setMassProps(0, btVector3(0, 0, 0));
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            break;
        case Motion::Kinematic:
            b.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Bullet derives a kinematic body's velocity from the gap between its interpolation
            // and world transforms. Closing the gap keeps the switch itself from looking like a
            // move.
            b.setInterpolationWorldTransform(b.getWorldTransform());
            break;
        case Motion::Dynamic: {
            btVector3 inertia(0, 0, 0);
            // Inertia depends on both shape and mass, so it is worked out again whenever either
            // the motion or the mass changes.
            s.shape->calculateLocalInertia(s.mass, inertia);
            b.setMassProps(s.mass, inertia);
            break;
        }
    }
    // After setMassProps, which marks every massless body static.
    b.setCollisionFlags(flags);
    // setMassProps changes only the local inertia; this brings the world-space tensor in line with
    // it and the current rotation.
    b.updateInertiaTensor();
    // Must follow setMassProps, since setGravity multiplies by the mass of that moment: 2 kg gives
    // a stored force of -19.62 N.
    applyGravity(s);
    // Triggers never sleep so that static ones still meet static geometry.
    if (s.motion == Motion::Kinematic || s.trigger) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced because plain setActivationState is ignored while DISABLE_DEACTIVATION is set,
        // and a body that used to be kinematic would then never sleep again.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
}

// --- Impl: contacts ---------------------------------------------------------

btVector3 PhysicsWorld::Impl::velocityAt(const btCollisionObject* o, const btVector3& p, bool stepStart) const {
    const btRigidBody* rigid = btRigidBody::upcast(o);
    // Objects that are not rigid bodies have no velocity and count as at rest.
    if (rigid == nullptr) return {0, 0, 0};
    btVector3 linear = rigid->getLinearVelocity();
    btVector3 angular = rigid->getAngularVelocity();
    // Saved velocities exist only in body slots; for characters the user index points into another
    // table, so the kind is checked before the lookup.
    if (stepStart && o->getUserIndex2() == static_cast<int>(ObjectKind::Body)) {
        const BodySlot& s = bodies.at(static_cast<std::uint32_t>(o->getUserIndex()));
        if (s.motion == Motion::Dynamic) {
            linear = s.stepStartLinear;
            angular = s.stepStartAngular;
        }
    }
    // Adds the part due to spin: at 2 rad/s, a point 0.5 m from the axis gains 1 m/s.
    return linear + angular.cross(p - rigid->getCenterOfMassPosition());
}

ContactEvent PhysicsWorld::Impl::makeEvent(ContactEvent::Kind kind, const TrackedContact& c) const {
    // Reads both objects through the raw pointers in `c`, so they and their slots must still exist
    // when an event is made, End events included.
    ContactEvent e;
    e.kind = kind;
    e.a = userOf(c.a);
    e.b = userOf(c.b);
    e.trigger = c.trigger;
    e.point = toGlm(c.point);
    e.normal = toGlm(c.normal);
    // By the time a new contact is seen, the solver has already changed the velocities, so Begin
    // uses those from before the step. End uses the current ones.
    const bool impact = kind == ContactEvent::Kind::Begin;
    // The length of the whole velocity difference, so sliding along the surface counts as well as
    // closing speed.
    e.relativeSpeed = (velocityAt(c.a, c.point, impact) - velocityAt(c.b, c.point, impact)).length();
    return e;
}

void PhysicsWorld::Impl::recordStepStartVelocities() {
    for (BodySlot& s : bodies.all()) {
        // Static and kinematic bodies can be skipped because velocityAt reads the saved values for
        // dynamic bodies alone.
        if (!s.live || !s.enabled || s.motion != Motion::Dynamic) continue;
        s.stepStartLinear = s.body->getLinearVelocity();
        s.stepStartAngular = s.body->getAngularVelocity();
    }
}

void PhysicsWorld::Impl::updateContacts() {
    // Works in three stages: collect one contact per touching manifold, sort and reduce to one per
    // pair, then walk the old and new lists side by side.
    std::vector<TrackedContact> now;
    const int manifolds = dispatcher->getNumManifolds();
    now.reserve(static_cast<std::size_t>(manifolds));
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int deepest = -1;
        // Starting at the threshold makes one test both filter and pick the deepest point.
        // Distances 0.01, 0.004 and -0.002 select the last; negative means penetration.
        btScalar best = kTouchDistance;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btScalar d = m->getContactPoint(j).getDistance();
            if (d <= best) {
                best = d;
                deepest = j;
            }
        }
        // A manifold can exist while its objects are merely near each other, so one without a
        // close enough point is not a touch.
        if (deepest < 0) continue;
        const btManifoldPoint& p = m->getContactPoint(deepest);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const std::uint32_t k0 = objectKey(o0);
        const std::uint32_t k1 = objectKey(o1);
        TrackedContact c;
        // Halfway between the two surface points, so the result does not depend on which object
        // Bullet lists first.
        c.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
        c.trigger = isTrigger(o0) || isTrigger(o1);
        // Bullet may list a pair in either order. Putting the lower key first gives the pair the
        // same key in each step; otherwise a lasting contact could look like an End and a Begin.
        if (k0 < k1) {
            c = {pairKey(k0, k1), o0, o1, c.trigger, c.point, p.m_normalWorldOnB};
        } else {
            // Bullet's normal points from its second object to its first. With the objects swapped
            // it is negated, so that it still runs from `b` towards `a`.
            c = {pairKey(k1, k0), o1, o0, c.trigger, c.point, -p.m_normalWorldOnB};
        }
        now.push_back(c);
    }
    // Both the duplicate removal and the merge below rely on this order.
    std::sort(now.begin(), now.end(), [](const TrackedContact& l, const TrackedContact& r) { return l.key < r.key; });
    // Two objects can share more than one manifold; a pair must still yield a single event. Which
    // of the duplicates stays is unspecified.
    now.erase(std::unique(now.begin(), now.end(),
                          [](const TrackedContact& l, const TrackedContact& r) { return l.key == r.key; }),
              now.end());

    std::size_t i = 0;
    std::size_t j = 0;
    // Merges two sorted lists. With old keys 1, 4 and new keys 4, 7 it emits End for 1, nothing
    // for 4 and Begin for 7. The size checks come first in each condition, so neither list is read
    // past its end.
    while (i < touching.size() || j < now.size()) {
        if (j == now.size() || (i < touching.size() && touching[i].key < now[j].key)) {
            events.push_back(makeEvent(ContactEvent::Kind::End, touching[i++]));
        } else if (i == touching.size() || now[j].key < touching[i].key) {
            events.push_back(makeEvent(ContactEvent::Kind::Begin, now[j++]));
        } else {
            // In both lists: the contact goes on, so there is no event.
            ++i;
            ++j;
        }
    }
    // Replaces lasting contacts too, so a later End carries the point and normal of the last step
    // in which the pair touched.
    touching = std::move(now);
}

void PhysicsWorld::Impl::endContactsOf(std::uint32_t key) {
    // Erasing keeps the remaining entries in order, so `touching` stays sorted for the next merge.
    std::erase_if(touching, [&](const TrackedContact& c) {
        const bool involved = objectKey(c.a) == key || objectKey(c.b) == key;
        if (involved) {
            events.push_back(makeEvent(ContactEvent::Kind::End, c));
            wake(objectKey(c.a) == key ? c.b : c.a);
        }
        return involved;
    });
}

void PhysicsWorld::Impl::wakeTouching(std::uint32_t key) {
    // Uses the pairs found by the last step, so it reaches what the object touched before the
    // change, not what it touches now. wake() skips static and kinematic objects.
    for (const TrackedContact& c : touching) {
        if (objectKey(c.a) == key) wake(c.b);
        if (objectKey(c.b) == key) wake(c.a);
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the public header only
// declares it.
PhysicsWorld::~PhysicsWorld() = default;

// --- bodies -----------------------------------------------------------------

BodyId PhysicsWorld::create(const BodyDef& def) {
    // Checked before a slot is taken, so a rejected definition leaves the table unchanged.
    if (const std::string error = def.validate(); !error.empty()) fail("PhysicsWorld::create", error);
    Impl& w = *impl_;
    const std::uint32_t index = w.bodies.allocate();
    // Slots live in one vector, so this reference may dangle once another allocate() grows it. The
    // Bullet objects sit behind unique_ptr and keep their addresses.
    BodySlot& s = w.bodies.at(index);
    s.shape = makeShape(def.shape);
    s.centre = def.shape.centre;
    s.motion = def.motion;
    // A body defined without mass is given 1 kg, so that a later switch to Dynamic has a usable
    // value.
    s.mass = def.mass > 0 ? def.mass : 1.0f;
    s.trigger = def.trigger;
    s.gravity = def.gravity;
    s.user = def.user;

    // Mass is left at 0 because applyMotion sets it. There is no motion state, so the body's world
    // transform is the one source of its pose.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
    info.m_friction = def.friction;
    info.m_restitution = def.restitution;
    info.m_linearDamping = def.linearDamping;
    info.m_angularDamping = def.angularDamping;
    s.body = std::make_unique<btRigidBody>(info);
    // This pair of indices is how userOf, objectKey and makeHit get from a Bullet object back to
    // its slot.
    s.body->setUserIndex(static_cast<int>(index));
    s.body->setUserIndex2(static_cast<int>(ObjectKind::Body));
    // Bullet's transform is that of the collider centre: origin (0, 1, 0) with offset (0, 0.5, 0)
    // and no rotation gives (0, 1.5, 0).
    const btTransform t = Impl::centreTransform(s, def.position, glm::normalize(def.rotation));
    s.body->setWorldTransform(t);
    s.body->setInterpolationWorldTransform(t);
    // Must come before addBody, since Bullet files the body by its flags on insertion.
    w.applyMotion(s);
    if (def.enabled) w.addBody(s);
    return {index, s.generation};
}

bool PhysicsWorld::destroy(BodyId id) {
    Impl& w = *impl_;
    BodySlot* s = w.bodies.find(id);
    if (s == nullptr) return false;
    // Order matters: the End events read the body and its slot, and Bullet must let go of the body
    // before release() deletes it. A disabled body has already been through both steps.
    if (s->enabled) {
        w.endContactsOf(objectKey(s->body.get()));
        w.removeBody(*s);
    }
    w.bodies.release(id.slot);
    return true;
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->bodies.find(id) != nullptr; }

bool PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Impl& w = *impl_;
    BodySlot* s = w.bodies.find(id);
    if (s == nullptr) return false;
    if (enabled == s->enabled) return true;
    if (enabled) {
        w.addBody(*s);
        // The body may have been asleep when it was taken out; without this it could hang in place
        // after its return.
        s->body->activate(true);
    } else {
        w.endContactsOf(objectKey(s->body.get()));
        w.removeBody(*s);
    }
    return true;
}

std::optional<bool> PhysicsWorld::isEnabled(BodyId id) const {
    const BodySlot* s = impl_->bodies.find(id);
    return s != nullptr ? std::optional<bool>(s->enabled) : std::nullopt;
}

std::optional<std::uint64_t> PhysicsWorld::user(BodyId id) const {
    const BodySlot* s = impl_->bodies.find(id);
    return s != nullptr ? std::optional<std::uint64_t>(s->user) : std::nullopt;
}

std::optional<BodyPose> PhysicsWorld::pose(BodyId id) const {
    const BodySlot* s = impl_->bodies.find(id);
    if (s == nullptr) return std::nullopt;
    const btTransform& t = s->body->getWorldTransform();
    BodyPose p;
    p.rotation = toGlm(t.getRotation());
    // Undoes centreTransform: the offset is rotated into world axes and subtracted, so a centre at
    // height 1.5 with offset 0.5 gives an origin at 1.
    p.position = toGlm(t.getOrigin()) - p.rotation * s->centre;
    return p;
}

bool PhysicsWorld::setPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    // Arguments are checked before the handle, so a bad value throws even when the handle is
    // stale.
    requireFinite("PhysicsWorld::setPose", "position", position);
    rotation = requireRotation("PhysicsWorld::setPose", rotation);
    Impl& w = *impl_;
    BodySlot* s = w.bodies.find(id);
    if (s == nullptr) return false;
    const btTransform t = Impl::centreTransform(*s, position, rotation);
    s->body->setWorldTransform(t);
    // Moving both transforms together is what makes this a teleport: a kinematic body shows no gap
    // from which Bullet could derive a velocity.
    s->body->setInterpolationWorldTransform(t);
    if (s->motion == Motion::Dynamic) s->body->activate(true);
    // The world does not refresh the bounds of sleeping or static bodies by itself, so rays and
    // contacts would still look for the body at its old place.
    w.refreshBounds(s->body.get(), s->enabled);
    // Bodies that rested on this one must wake, or they would stay asleep where their support used
    // to be.
    w.wakeTouching(objectKey(s->body.get()));
    return true;
}

bool PhysicsWorld::moveKinematic(BodyId id, glm::vec3 position, glm::quat rotation) {
    requireFinite("PhysicsWorld::moveKinematic", "position", position);
    rotation = requireRotation("PhysicsWorld::moveKinematic", rotation);
    Impl& w = *impl_;
    BodySlot* s = w.bodies.find(id);
    if (s == nullptr || s->motion != Motion::Kinematic) return false;
    // The interpolation transform is left behind on purpose: the next step divides the gap by dt,
    // so 0.1 m over 0.02 s gives 5 m/s. Of several calls before one step, the last pose counts.
    s->body->setWorldTransform(Impl::centreTransform(*s, position, rotation));
    w.refreshBounds(s->body.get(), s->enabled);
    return true;
}

std::optional<Motion> PhysicsWorld::motion(BodyId id) const {
    const BodySlot* s = impl_->bodies.find(id);
    return s != nullptr ? std::optional<Motion>(s->motion) : std::nullopt;
}

bool PhysicsWorld::setMotion(BodyId id, Motion motion) {
    Impl& w = *impl_;
    BodySlot* s = w.bodies.find(id);
    if (s == nullptr) return false;
    if (s->motion == motion) return true;
    // Broadphase groups and Bullet's static/dynamic lists are fixed on insertion: re-insert.
    const bool inWorld = s->enabled;
    // Contacts are not ended here, unlike in setEnabled: a pair that still touches after the next
    // step gets neither End nor Begin.
    if (inWorld) w.removeBody(*s);
    s->motion = motion;
    w.applyMotion(*s);
    if (inWorld) w.addBody(*s);
    w.wakeTouching(objectKey(s->body.get()));
    return true;
}

bool PhysicsWorld::setMass(BodyId id, float kilograms) {
    if (!std::isfinite(kilograms) || kilograms <= 0)
        fail("PhysicsWorld::setMass", "mass " + text(kilograms) + " must be finite and > 0 (kg)");
    BodySlot* s = impl_->bodies.find(id);
    if (s == nullptr) return false;
    // Kept for other motions too; applyMotion picks it up when the body becomes Dynamic.
    s->mass = kilograms;
    if (s->motion == Motion::Dynamic) {
        btVector3 inertia(0, 0, 0);
        s->shape->calculateLocalInertia(kilograms, inertia);
        s->body->setMassProps(kilograms, inertia);
        s->body->updateInertiaTensor();
        impl_->applyGravity(*s);  // Bullet stores gravity as a force
    }
    return true;
}

bool PhysicsWorld::setGravityEnabled(BodyId id, bool enabled) {
    BodySlot* s = impl_->bodies.find(id);
    if (s == nullptr) return false;
    s->gravity = enabled;
    // Also sets or clears the flag that stops Bullet from restoring world gravity when the body is
    // inserted again.
    impl_->applyGravity(*s);
    // A sleeping body is not integrated and would ignore its regained weight.
    if (enabled && s->motion == Motion::Dynamic) s->body->activate(true);
    return true;
}

std::optional<glm::vec3> PhysicsWorld::linearVelocity(BodyId id) const {
    const BodySlot* s = impl_->bodies.find(id);
    return s != nullptr ? std::optional<glm::vec3>(toGlm(s->body->getLinearVelocity())) : std::nullopt;
}

std::optional<glm::vec3> PhysicsWorld::angularVelocity(BodyId id) const {
    const BodySlot* s = impl_->bodies.find(id);
    return s != nullptr ? std::optional<glm::vec3>(toGlm(s->body->getAngularVelocity())) : std::nullopt;
}

namespace {

// The dynamic body behind `id`, or nullptr when it cannot take forces or velocities.
BodySlot* dynamicBody(SlotTable<BodySlot>& bodies, BodyId id) {
    // Does not look at `enabled`: velocities may be set while a body is out of the world, and the
    // force methods add their own check.
    BodySlot* s = bodies.find(id);
    return s != nullptr && s->motion == Motion::Dynamic ? s : nullptr;
}

void applyLinear(btRigidBody& b, float mass, const btVector3& v, ForceMode mode) {
    b.activate(true);
    // For `v` of 10 on a 2 kg body and one step of 0.02 s, the speed gained is 0.1 m/s with Force,
    // 0.2 with Acceleration, 5 with Impulse and 10 with VelocityChange. The first two add up until
    // the next step; the last two change the velocity at once.
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(v); break;
        case ForceMode::Acceleration: b.applyCentralForce(v * mass); break;
        case ForceMode::Impulse: b.applyCentralImpulse(v); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + v); break;
    }
}

void applyAngular(btRigidBody& b, const btVector3& v, ForceMode mode) {
    b.activate(true);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(v); break;
        // Torque is inertia times angular acceleration, and Bullet keeps the inverse tensor, so it
        // is inverted back. This needs a dynamic body, as a massless one has a zero tensor with no
        // inverse.
        case ForceMode::Acceleration: b.applyTorque(b.getInvInertiaTensorWorld().inverse() * v); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(v); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + v); break;
    }
}

}  // namespace

bool PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
    requireFinite("PhysicsWorld::setLinearVelocity", "velocity", velocity);
    BodySlot* s = dynamicBody(impl_->bodies, id);
    if (s == nullptr) return false;
    s->body->setLinearVelocity(toBt(velocity));
    s->body->activate(true);
    return true;
}

bool PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
    requireFinite("PhysicsWorld::setAngularVelocity", "velocity", velocity);
    BodySlot* s = dynamicBody(impl_->bodies, id);
    if (s == nullptr) return false;
    s->body->setAngularVelocity(toBt(velocity));
    s->body->activate(true);
    return true;
}

bool PhysicsWorld::addForce(BodyId id, glm::vec3 force, ForceMode mode) {
    requireFinite("PhysicsWorld::addForce", "force", force);
    BodySlot* s = dynamicBody(impl_->bodies, id);
    // Forces given to a body outside the world would not be cleared by steps and would all act
    // together on its return.
    if (s == nullptr || !s->enabled) return false;
    applyLinear(*s->body, s->mass, toBt(force), mode);
    return true;
}

bool PhysicsWorld::addRelativeForce(BodyId id, glm::vec3 force, ForceMode mode) {
    requireFinite("PhysicsWorld::addRelativeForce", "force", force);
    BodySlot* s = dynamicBody(impl_->bodies, id);
    if (s == nullptr || !s->enabled) return false;
    // The basis turns body axes into world axes without changing the length. The collider has the
    // same rotation as the body, so its transform can be used.
    applyLinear(*s->body, s->mass, s->body->getWorldTransform().getBasis() * toBt(force), mode);
    return true;
}

bool PhysicsWorld::addTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    requireFinite("PhysicsWorld::addTorque", "torque", torque);
    BodySlot* s = dynamicBody(impl_->bodies, id);
    if (s == nullptr || !s->enabled) return false;
    applyAngular(*s->body, toBt(torque), mode);
    return true;
}

bool PhysicsWorld::addRelativeTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    requireFinite("PhysicsWorld::addRelativeTorque", "torque", torque);
    BodySlot* s = dynamicBody(impl_->bodies, id);
    if (s == nullptr || !s->enabled) return false;
    applyAngular(*s->body, s->body->getWorldTransform().getBasis() * toBt(torque), mode);
    return true;
}

// --- simulation -------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt <= 0)
        fail("PhysicsWorld::step", "dt " + text(dt) + " must be a finite number of seconds > 0 (the game steps 0.02)");
    Impl& w = *impl_;
    // Must run before Bullet advances: a ball that lands at 5 m/s may be at rest after the solver,
    // yet its Begin event should report 5.
    w.recordStepStartVelocities();
    // No sub-stepping: exactly one internal step of dt.
    w.world->stepSimulation(dt, 0, dt);
    w.updateContacts();
}

// Also returns End events buffered between steps by destroy or setEnabled. step() does not clear
// the buffer, so it grows until this is called.
std::vector<ContactEvent> PhysicsWorld::takeEvents() { return std::exchange(impl_->events, {}); }

// --- queries ----------------------------------------------------------------

std::optional<PhysicsRayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                                   QueryTriggers triggers) const {
    btVector3 from;
    btVector3 to;
    if (!Impl::rayEnds("PhysicsWorld::raycast", origin, dir, maxDistance, from, to)) return std::nullopt;
    ClearedRayCallback<btCollisionWorld::ClosestRayResultCallback> cb(from, to);
    cb.m_collisionFilterGroup = kQueryGroup;
    // Leaving out triggers drops only their group; characters are still hit, as they carry the
    // kinematic and character groups.
    cb.m_collisionFilterMask = triggers == QueryTriggers::Hit ? kAllGroups : kSolidMask;
    castRay(*impl_->world, from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The fraction is relative to a ray exactly maxDistance long, whatever the length of `dir`:
    // 0.25 of 20 m is 5 m.
    return impl_->makeHit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                          cb.m_closestHitFraction * maxDistance);
}

bool PhysicsWorld::raycastMayHit(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                 const std::function<bool(std::uint64_t)>& wanted) const {
    btVector3 from;
    btVector3 to;
    if (!Impl::rayEnds("PhysicsWorld::raycastMayHit", origin, dir, maxDistance, from, to)) return false;
    return mayHit(*impl_->world, from, to, [&](const btCollisionObject& o) { return wanted(impl_->userOf(&o)); });
}

std::vector<PhysicsRayHit> PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                                    QueryTriggers triggers) const {
    btVector3 from;
    btVector3 to;
    if (!Impl::rayEnds("PhysicsWorld::raycastAll", origin, dir, maxDistance, from, to)) return {};
    ClearedRayCallback<btCollisionWorld::AllHitsRayResultCallback> cb(from, to);
    cb.m_collisionFilterGroup = kQueryGroup;
    cb.m_collisionFilterMask = triggers == QueryTriggers::Hit ? kAllGroups : kSolidMask;
    castRay(*impl_->world, from, to, cb);
    std::vector<PhysicsRayHit> hits;
    hits.reserve(static_cast<std::size_t>(cb.m_collisionObjects.size()));
    // Bullet returns parallel arrays, where one index describes one hit.
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
        hits.push_back(impl_->makeHit(cb.m_collisionObjects[i], cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i],
                                      cb.m_hitFractions[i] * maxDistance));
    // Bullet reports hits in the order it visits the objects, not by distance. Hits at equal
    // distance come in no fixed order.
    std::sort(hits.begin(), hits.end(),
              [](const PhysicsRayHit& l, const PhysicsRayHit& r) { return l.distance < r.distance; });
    return hits;
}

std::vector<std::uint64_t> PhysicsWorld::overlapSphere(glm::vec3 centre, float radius, QueryTriggers triggers) const {
    requireFinite("PhysicsWorld::overlapSphere", "centre", centre);
    if (!std::isfinite(radius) || radius <= 0)
        fail("PhysicsWorld::overlapSphere", "radius " + text(radius) + " must be finite and > 0 (metres)");
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world. It has no slot behind it, so
    // it must not reach userOf; the callback records only the other object of each contact.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(translation(toBt(centre)));
    OverlapCallback cb(&probe, nullptr, triggers == QueryTriggers::Hit ? kAllGroups : kSolidMask);
    impl_->world->contactTest(&probe, cb);
    std::vector<std::uint64_t> users;
    users.reserve(cb.objects.size());
    for (const btCollisionObject* o : cb.objects) users.push_back(impl_->userOf(o));
    return users;
}

}  // namespace hc
