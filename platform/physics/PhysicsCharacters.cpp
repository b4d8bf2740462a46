#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/PhysicsRays.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hc {

namespace physics_detail {

struct SweepHit {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};  // out of the hit collider, towards the character
    const btCollisionObject* object = nullptr;
};

// One trial of a character move (a move is tried with and without stepping up).
struct MoveAttempt {
    btVector3 position{0, 0, 0};
    bool steppedOntoSteep = false;  // the step-up ended on ground too steep to stand on
    btScalar startBottom = 0;       // lowest point of the capsule before the move
    std::vector<const btCollisionObject*> touched;
    std::vector<CharacterTouch> touches;
    std::vector<const btCollisionObject*> triggers;
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0;
};

enum class SlidePhase { Side, Down };

}  // namespace physics_detail

using namespace physics_detail;

namespace {

// Moves shorter than this are treated as no move, m.
constexpr btScalar kMinMove = 1e-5f;
constexpr int kMaxSlideIterations = 4;
constexpr int kMaxDepenetrationIterations = 4;

// Whether `shape` at `at` overlaps the convex collider `other` (its margin
// included), by the distance between their cores alone: no penetration depth.
bool overlaps(const btConvexShape& shape, const btTransform& at, const btCollisionObject& other) {
    const btCollisionShape* s = other.getCollisionShape();
    if (!s->isConvex()) return false;
    const auto& convex = static_cast<const btConvexShape&>(*s);
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(&shape, at, &convex, other.getWorldTransform(), btVector3(1, 0, 0), r))
        return r.status == btGjkEpaSolver2::sResults::Penetrating;
    return r.distance < shape.getMargin() + convex.getMargin();
}

// Closest solid hit of a sweep; triggers met on the way are listed, not blocking.
// A trigger the capsule overlaps where the sweep starts is met at its start
// without a time-of-impact search, which would have to measure how deep the
// capsule sits in it (a character's own trigger collider, say).
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const btCollisionObject* self, const btConvexShape& shape, const btTransform& from)
        : self_(self), shape_(shape), from_(from) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self_ || !ConvexResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!isTrigger(object) || !overlaps(shape_, from_, *object)) return true;
        triggers.emplace_back(object, btScalar(0));
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* object = r.m_hitCollisionObject;
        if (isTrigger(object)) {
            triggers.emplace_back(object, r.m_hitFraction);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        hit.hit = true;
        hit.fraction = r.m_hitFraction;
        hit.object = object;
        hit.point = r.m_hitPointLocal;
        hit.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    SweepHit hit;
    // Filled from needsCollision too, which the broadphase calls as const.
    mutable std::vector<std::pair<const btCollisionObject*, btScalar>> triggers;

private:
    const btCollisionObject* self_;
    const btConvexShape& shape_;
    btTransform from_;
};

// Sums how far the probe must move to leave every solid it penetrates.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const btCollisionObject* probe, const btCollisionObject* self, btScalar target)
        : probe_(probe), self_(self), target_(target) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kSolidMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar distance = cp.getDistance();
        if (distance >= 0) return 0;
        // m_normalWorldOnB points from the second object towards the first.
        const btVector3 out = w0->getCollisionObject() == probe_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push += out * (target_ - distance);
        return 0;
    }

    btVector3 push{0, 0, 0};

private:
    const btCollisionObject* probe_;
    const btCollisionObject* self_;
    btScalar target_;
};

}  // namespace

// --- Impl: sweep and slide --------------------------------------------------

// Sweeps the capsule from `from` to `to` (same orientation) against solids;
// triggers crossed before the solid hit are added to `attempt`.
SweepHit PhysicsWorld::Impl::sweep(CharacterSlot& c, const btVector3& from, const btVector3& to,
                                   MoveAttempt* attempt) const {
    if ((to - from).length2() < kMinMove * kMinMove) return {};
    SweepCallback cb(c.body.get(), *c.shape, translation(from));
    world->convexSweepTest(c.shape.get(), translation(from), translation(to), cb);
    if (cb.hit.hit && cb.hit.normal.dot(to - from) > 0) cb.hit.normal = -cb.hit.normal;
    if (attempt != nullptr) {
        for (const auto& [object, fraction] : cb.triggers)
            if ((!cb.hit.hit || fraction <= cb.hit.fraction) &&
                std::find(attempt->triggers.begin(), attempt->triggers.end(), object) == attempt->triggers.end())
                attempt->triggers.push_back(object);
    }
    return cb.hit;
}

void PhysicsWorld::Impl::recordTouch(MoveAttempt& a, const SweepHit& hit) const {
    if (std::find(a.touched.begin(), a.touched.end(), hit.object) != a.touched.end()) return;
    a.touched.push_back(hit.object);
    a.touches.push_back({userOf(hit.object), toGlm(hit.point), toGlm(hit.normal), a.moveDirection, a.moveLength});
}

// Whether the character can stand where the sweep hit below it. The capsule's
// rounded bottom meets edges with a tilted normal, so an edge also counts when
// it is low on the capsule, no higher than a step above where the move started
// (`startBottom`, the capsule's lowest point then), and the face just beyond
// it (a short ray down) is walkable.
bool PhysicsWorld::Impl::standable(const CharacterSlot& c, const SweepHit& hit, const btVector3& centre,
                                   btScalar startBottom) const {
    if (hit.normal.y() >= c.cosSlopeLimit) return true;
    const btScalar reach = c.def.stepOffset + c.def.skinWidth;
    const btScalar bottom = centre.y() - c.def.height * 0.5f;
    if (hit.point.y() > bottom + reach || hit.point.y() > startBottom + reach) return false;
    btVector3 outward = hit.point - centre;
    outward.setY(0);
    if (outward.length2() < 1e-8f) return false;
    outward = outward.normalized() * std::min<btScalar>(0.05f, c.def.radius * 0.25f);
    const btVector3 from = hit.point + outward + btVector3(0, 0.1f, 0);
    const btVector3 to = hit.point + outward - btVector3(0, 0.1f, 0);
    ClearedRayCallback<btCollisionWorld::ClosestRayResultCallback> ray(from, to);
    ray.m_collisionFilterGroup = kQueryGroup;
    ray.m_collisionFilterMask = kSolidMask;
    castRay(*world, from, to, ray);
    return ray.hasHit() && ray.m_collisionObject != c.body.get() &&
           ray.m_hitNormalWorld.normalized().y() >= c.cosSlopeLimit;
}

// Moves the capsule from `pos` along `motion` until it comes within a skin width
// of a solid. The sweep reaches a skin further than the move so that ending
// just short of a collider still counts as touching it.
SweepHit PhysicsWorld::Impl::advance(CharacterSlot& c, MoveAttempt& a, btVector3& pos, const btVector3& motion) const {
    const btScalar length = motion.length();
    const btScalar skin = c.def.skinWidth;
    const btVector3 dir = motion / length;
    SweepHit hit = sweep(c, pos, pos + dir * (length + skin), &a);
    if (!hit.hit) {
        pos += motion;
        return hit;
    }
    const btScalar travel = std::clamp<btScalar>(hit.fraction * (length + skin) - skin, 0, length);
    pos += dir * travel;
    hit.fraction = travel / length;  // from here on: the share of `motion` done
    recordTouch(a, hit);
    return hit;
}

// Moves from `pos` by `motion`, sliding along what it meets. Sideways, ground
// too steep to walk acts as a vertical wall so it cannot be climbed; downwards,
// the move stops on standable ground and slides down steeper ground.
btVector3 PhysicsWorld::Impl::slide(CharacterSlot& c, MoveAttempt& a, btVector3 pos, const btVector3& motion,
                                    SlidePhase phase) const {
    btVector3 remaining = motion;
    for (int i = 0; i < kMaxSlideIterations; ++i) {
        if (remaining.length() < kMinMove) break;
        const SweepHit hit = advance(c, a, pos, remaining);
        if (!hit.hit) break;
        btVector3 normal = hit.normal;
        if (phase == SlidePhase::Down) {
            if (standable(c, hit, pos, a.startBottom)) break;
            if (i == 0) a.steppedOntoSteep = true;
        } else if (normal.y() < c.cosSlopeLimit) {
            normal.setY(0);
            if (normal.length2() < 1e-8f) break;
            normal.normalize();
        }
        remaining *= 1 - hit.fraction;
        remaining -= normal * remaining.dot(normal);
        if (remaining.dot(motion) <= 0) break;
    }
    return pos;
}

// One trial: up by the rise (and any upward part of the move), sideways, then
// down by the rise plus any downward part.
MoveAttempt PhysicsWorld::Impl::attemptMove(CharacterSlot& c, const btVector3& start, const btVector3& delta,
                                            btScalar stepUp) const {
    MoveAttempt a;
    const float length = glm::length(toGlm(delta));
    a.moveDirection = length > 0 ? toGlm(delta) / length : glm::vec3(0.0f);
    a.moveLength = length;
    a.startBottom = start.y() - c.def.height * 0.5f;
    btVector3 pos = start;

    const btScalar upward = std::max<btScalar>(0, delta.y());
    const btScalar rise = upward + stepUp;
    btScalar risen = 0;
    if (rise > kMinMove) {
        const btScalar before = pos.y();
        (void)advance(c, a, pos, btVector3(0, rise, 0));
        risen = pos.y() - before;
    }

    pos = slide(c, a, pos, btVector3(delta.x(), 0, delta.z()), SlidePhase::Side);

    const btScalar descent = std::max<btScalar>(0, risen - upward) + std::max<btScalar>(0, -delta.y());
    if (descent > kMinMove) {
        a.steppedOntoSteep = false;
        pos = slide(c, a, pos, btVector3(0, -descent, 0), SlidePhase::Down);
        if (stepUp <= 0) a.steppedOntoSteep = false;
    }
    a.position = pos;
    return a;
}

// Pushes the capsule centre out of solids it overlaps (left there by moving
// bodies or a teleport) until it is a skin width clear.
btVector3 PhysicsWorld::Impl::depenetrate(CharacterSlot& c, btVector3 pos) const {
    for (int i = 0; i < kMaxDepenetrationIterations; ++i) {
        c.probe->setWorldTransform(translation(pos));
        PenetrationCallback cb(c.probe.get(), c.body.get(), c.def.skinWidth);
        world->contactTest(c.probe.get(), cb);
        if (cb.push.length2() < kMinMove * kMinMove) break;
        pos += cb.push;
    }
    return pos;
}

bool PhysicsWorld::Impl::probeGround(CharacterSlot& c, const btVector3& pos) const {
    const SweepHit hit = sweep(c, pos, pos - btVector3(0, 2 * c.def.skinWidth, 0), nullptr);
    return hit.hit && standable(c, hit, pos, pos.y() - c.def.height * 0.5f);
}

void PhysicsWorld::Impl::overlappingTriggers(CharacterSlot& c, const btVector3& pos,
                                             std::vector<const btCollisionObject*>& out) const {
    c.probe->setWorldTransform(translation(pos));
    OverlapCallback cb(c.probe.get(), c.body.get(), kTriggerGroup);
    world->contactTest(c.probe.get(), cb);
    for (const btCollisionObject* o : cb.objects)
        if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
}

// --- characters -------------------------------------------------------------

CharacterId PhysicsWorld::createCharacter(const CharacterDef& def) {
    if (const std::string error = def.validate(); !error.empty()) fail("PhysicsWorld::createCharacter", error);
    Impl& w = *impl_;
    const std::uint32_t index = w.characters.allocate();
    CharacterSlot& c = w.characters.at(index);
    c.def = def;
    c.cosSlopeLimit = std::cos(def.slopeLimit * SIMD_RADS_PER_DEG);
    c.shape = std::make_unique<btCapsuleShape>(def.radius, def.height - 2 * def.radius);

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
    info.m_friction = 0;
    c.body = std::make_unique<btRigidBody>(info);
    c.body->setCollisionFlags((c.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
    c.body->forceActivationState(DISABLE_DEACTIVATION);
    c.body->setUserIndex(static_cast<int>(index));
    c.body->setUserIndex2(static_cast<int>(ObjectKind::Character));
    c.probe = std::make_unique<btCollisionObject>();
    c.probe->setCollisionShape(c.shape.get());

    w.placeCharacter(c, toBt(def.position), true);
    if (def.enabled) w.addCharacter(c);
    c.grounded = w.probeGround(c, toBt(def.position));
    return {index, c.generation};
}

bool PhysicsWorld::destroy(CharacterId id) {
    Impl& w = *impl_;
    CharacterSlot* c = w.characters.find(id);
    if (c == nullptr) return false;
    if (c->enabled) {
        w.endContactsOf(objectKey(c->body.get()));
        w.world->removeRigidBody(c->body.get());
    }
    w.characters.release(id.slot);
    return true;
}

bool PhysicsWorld::isValid(CharacterId id) const { return impl_->characters.find(id) != nullptr; }

MoveResult PhysicsWorld::move(CharacterId id, glm::vec3 delta) {
    requireFinite("PhysicsWorld::move", "delta", delta);
    Impl& w = *impl_;
    MoveResult result;
    CharacterSlot* c = w.characters.find(id);
    if (c == nullptr || !c->enabled) {
        result.refused = true;
        if (c != nullptr) result.position = toGlm(c->body->getWorldTransform().getOrigin());
        return result;
    }
    const btVector3 start = w.depenetrate(*c, c->body->getWorldTransform().getOrigin());
    const btVector3 d = toBt(delta);
    const bool sideways = delta.x * delta.x + delta.z * delta.z > kMinMove * kMinMove;
    const bool tryStep = c->grounded && sideways && c->def.stepOffset > 0;
    MoveAttempt attempt = w.attemptMove(*c, start, d, tryStep ? c->def.stepOffset : 0);
    // Stepping up onto steep ground would let repeated steps climb any slope.
    if (tryStep && attempt.steppedOntoSteep) attempt = w.attemptMove(*c, start, d, 0);

    w.placeCharacter(*c, attempt.position, false);
    c->grounded = delta.y <= 0 && w.probeGround(*c, attempt.position);
    w.overlappingTriggers(*c, attempt.position, attempt.triggers);

    result.position = toGlm(attempt.position);
    result.grounded = c->grounded;
    result.touches = std::move(attempt.touches);
    result.triggers.reserve(attempt.triggers.size());
    for (const btCollisionObject* o : attempt.triggers) result.triggers.push_back(w.userOf(o));
    return result;
}

std::optional<glm::vec3> PhysicsWorld::position(CharacterId id) const {
    const CharacterSlot* c = impl_->characters.find(id);
    return c != nullptr ? std::optional<glm::vec3>(toGlm(c->body->getWorldTransform().getOrigin())) : std::nullopt;
}

bool PhysicsWorld::setPosition(CharacterId id, glm::vec3 position) {
    requireFinite("PhysicsWorld::setPosition", "position", position);
    Impl& w = *impl_;
    CharacterSlot* c = w.characters.find(id);
    if (c == nullptr) return false;
    w.placeCharacter(*c, toBt(position), true);
    c->grounded = w.probeGround(*c, toBt(position));
    return true;
}

std::optional<bool> PhysicsWorld::isGrounded(CharacterId id) const {
    const CharacterSlot* c = impl_->characters.find(id);
    return c != nullptr ? std::optional<bool>(c->grounded) : std::nullopt;
}

bool PhysicsWorld::setEnabled(CharacterId id, bool enabled) {
    Impl& w = *impl_;
    CharacterSlot* c = w.characters.find(id);
    if (c == nullptr) return false;
    if (enabled == c->enabled) return true;
    if (enabled) {
        w.addCharacter(*c);
        w.placeCharacter(*c, c->body->getWorldTransform().getOrigin(), true);
    } else {
        w.endContactsOf(objectKey(c->body.get()));
        w.world->removeRigidBody(c->body.get());
        c->enabled = false;
    }
    return true;
}

}  // namespace hc
