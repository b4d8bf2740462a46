#pragma once
// Internal to PhysicsWorld.cpp and PhysicsCharacters.cpp: the definition of
// PhysicsWorld::Impl (the Bullet world, the body and character slot tables,
// tracked contacts and buffered events) and the helpers both files share.
// Bodies, stepping, contact events and queries are implemented in
// PhysicsWorld.cpp; the character controller in PhysicsCharacters.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/SlotAllocation.h"
#include "platform/physics/PhysicsChecks.h"
#include "platform/physics/PhysicsWorld.h"

namespace hc::physics_detail {

inline constexpr btScalar kGravity = -9.81f;

// Broadphase groups. Solid static and kinematic colliders pair only with
// dynamic bodies and triggers, so static–static pairs never reach the
// narrowphase while a trigger moved into static geometry still does.
inline constexpr int kDynamicGroup = 1;
inline constexpr int kStaticGroup = 2;
inline constexpr int kKinematicGroup = 4;
inline constexpr int kTriggerGroup = 16;
inline constexpr int kCharacterGroup = 32;
inline constexpr int kAllGroups = -1;
inline constexpr int kSolidMask = kAllGroups & ~kTriggerGroup;
// Queries carry the dynamic group, which every collider's mask accepts.
inline constexpr int kQueryGroup = kDynamicGroup;

// Which table a collision object's user index refers to (stored as user index 2).
enum class ObjectKind : int { Body = 0, Character = 1 };

[[nodiscard]] inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
[[nodiscard]] inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
[[nodiscard]] inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
[[nodiscard]] inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

[[noreturn]] inline void fail(const char* where, const std::string& what) {
    throw std::invalid_argument(std::string(where) + ": " + what);
}

inline void requireFinite(const char* where, const char* name, glm::vec3 v) {
    if (!finite(v)) fail(where, std::string(name) + " " + text(v) + " is not finite; pass a finite vector");
}

[[nodiscard]] inline glm::quat requireRotation(const char* where, glm::quat q) {
    if (!finite(q) || glm::dot(q, q) < 1e-12f)
        fail(where, "rotation is zero or not finite; use glm::quat(1, 0, 0, 0) for no rotation");
    return glm::normalize(q);
}

[[nodiscard]] inline btTransform translation(const btVector3& p) { return btTransform(btQuaternion::getIdentity(), p); }

[[nodiscard]] inline bool isTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Identity of a collision object across the two slot tables: slot * 2 + kind.
[[nodiscard]] inline std::uint32_t objectKey(const btCollisionObject* o) {
    return (static_cast<std::uint32_t>(o->getUserIndex()) << 1) | static_cast<std::uint32_t>(o->getUserIndex2());
}

[[nodiscard]] inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

// Slots with generations so that handles of destroyed entries go stale.
template <class Slot>
class SlotTable {
public:
    std::uint32_t allocate() {
        const std::uint32_t index = takeSlot(slots_, free_);
        slots_[index].live = true;
        return index;
    }
    void release(std::uint32_t index) {
        const std::uint32_t generation = nextGeneration(slots_[index].generation);
        slots_[index] = Slot{};
        slots_[index].generation = generation;
        free_.push_back(index);
    }
    template <class Tag>
    [[nodiscard]] Slot* find(PhysicsHandle<Tag> id) {
        if (id.slot >= slots_.size()) return nullptr;
        Slot& s = slots_[id.slot];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    [[nodiscard]] Slot& at(std::uint32_t index) { return slots_[index]; }
    [[nodiscard]] const Slot& at(std::uint32_t index) const { return slots_[index]; }
    [[nodiscard]] std::vector<Slot>& all() { return slots_; }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

struct BodySlot {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;  // its transform is the collider centre's
    glm::vec3 centre{0.0f};             // collider offset from the body origin, local axes
    Motion motion = Motion::Static;
    float mass = 1.0f;
    bool trigger = false;
    bool gravity = true;
    bool enabled = false;
    bool live = false;
    std::uint64_t user = 0;
    std::uint32_t generation = 1;
    btVector3 stepStartLinear{0, 0, 0};  // velocities before the current step, for impact speeds
    btVector3 stepStartAngular{0, 0, 0};
};

struct CharacterSlot {
    std::unique_ptr<btCapsuleShape> shape;
    std::unique_ptr<btRigidBody> body;         // kinematic stand-in: seen by rays, pushes dynamic bodies
    std::unique_ptr<btCollisionObject> probe;  // not in the world: overlap tests at trial positions
    CharacterDef def;
    btScalar cosSlopeLimit = 0;
    bool grounded = false;
    bool enabled = false;
    bool live = false;
    std::uint32_t generation = 1;
};

// A touching pair as seen after a step; `a` has the lower object key.
struct TrackedContact {
    std::uint64_t key = 0;
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    bool trigger = false;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};  // from b towards a
};

// Every collision object overlapping a probe (distance <= 0), excluding one.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject* probe, const btCollisionObject* self, int mask)
        : probe_(probe), self_(self) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other = w0->getCollisionObject() == probe_ ? w1->getCollisionObject()
                                                                            : w0->getCollisionObject();
        if (std::find(objects.begin(), objects.end(), other) == objects.end()) objects.push_back(other);
        return 0;
    }

    std::vector<const btCollisionObject*> objects;

private:
    const btCollisionObject* probe_;
    const btCollisionObject* self_;
};

// Character controller internals, defined in PhysicsCharacters.cpp.
struct SweepHit;
struct MoveAttempt;
enum class SlidePhase;

}  // namespace hc::physics_detail

namespace hc {

class PhysicsWorld::Impl {
public:
    // The internal types by their short names, for the members here and in the .cpp files.
    using BodySlot = physics_detail::BodySlot;
    using CharacterSlot = physics_detail::CharacterSlot;
    using TrackedContact = physics_detail::TrackedContact;
    using SweepHit = physics_detail::SweepHit;
    using MoveAttempt = physics_detail::MoveAttempt;
    using SlidePhase = physics_detail::SlidePhase;

    Impl()
        : config(std::make_unique<btDefaultCollisionConfiguration>()),
          dispatcher(std::make_unique<btCollisionDispatcher>(config.get())),
          broadphase(std::make_unique<btDbvtBroadphase>()),
          solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
          world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          config.get())) {
        world->setGravity(btVector3(0, physics_detail::kGravity, 0));
        // Sleeping and static bodies keep their bounds; every pose change updates them explicitly.
        world->setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (BodySlot& s : bodies.all())
            if (s.live && s.enabled) world->removeRigidBody(s.body.get());
        for (CharacterSlot& c : characters.all())
            if (c.live && c.enabled) world->removeRigidBody(c.body.get());
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // --- bodies -------------------------------------------------------------

    static std::pair<int, int> filterOf(const BodySlot& s) {
        using namespace physics_detail;
        if (s.trigger) return {kTriggerGroup, kAllGroups};
        switch (s.motion) {
            case Motion::Dynamic: return {kDynamicGroup, kAllGroups};
            case Motion::Kinematic: return {kKinematicGroup, kDynamicGroup | kTriggerGroup};
            case Motion::Static: break;
        }
        return {kStaticGroup, kDynamicGroup | kTriggerGroup};
    }

    void addBody(BodySlot& s) {
        const auto [group, mask] = filterOf(s);
        world->addRigidBody(s.body.get(), group, mask);
        s.enabled = true;
    }

    void removeBody(BodySlot& s) {
        world->removeRigidBody(s.body.get());
        s.enabled = false;
    }

    void applyGravity(BodySlot& s) {
        btRigidBody& b = *s.body;
        if (s.motion == Motion::Dynamic && s.gravity) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(world->getGravity());
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
    }

    // Sets mass, flags and sleeping rules for the slot's motion (body out of the world).
    void applyMotion(BodySlot& s);

    static btTransform centreTransform(const BodySlot& s, glm::vec3 position, glm::quat rotation) {
        return btTransform(physics_detail::toBt(rotation), physics_detail::toBt(position + rotation * s.centre));
    }

    void refreshBounds(btCollisionObject* o, bool inWorld) {
        if (inWorld) world->updateSingleAabb(o);
    }

    // --- contacts -----------------------------------------------------------

    [[nodiscard]] std::uint64_t userOf(const btCollisionObject* o) const {
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        if (o->getUserIndex2() == static_cast<int>(physics_detail::ObjectKind::Character))
            return characters.at(index).def.user;
        return bodies.at(index).user;
    }

    // Velocity of object `o` at world point `p`; with `stepStart`, dynamic bodies
    // give their velocity from before the step (the impact velocity).
    [[nodiscard]] btVector3 velocityAt(const btCollisionObject* o, const btVector3& p, bool stepStart) const;
    [[nodiscard]] ContactEvent makeEvent(ContactEvent::Kind kind, const TrackedContact& c) const;
    void recordStepStartVelocities();
    // Touching pairs now, compared with the previous step's: new ones begin, missing ones end.
    void updateContacts();
    // Ends every tracked contact of the object with key `key` (it leaves the world)
    // and wakes what it touched so nothing is left resting on air.
    void endContactsOf(std::uint32_t key);
    // Wakes the bodies touching the object with key `key` (its pose or motion changed).
    void wakeTouching(std::uint32_t key);

    static void wake(const btCollisionObject* o) {
        if (!o->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(o)->activate(true);
    }

    // --- queries ------------------------------------------------------------

    // Checks a ray; false when it has no length (nothing can be hit).
    static bool rayEnds(const char* where, glm::vec3 origin, glm::vec3 dir, float maxDistance, btVector3& from,
                        btVector3& to) {
        using namespace physics_detail;
        requireFinite(where, "origin", origin);
        const float length2 = glm::dot(dir, dir);
        if (!finite(dir) || length2 < 1e-12f) fail(where, "direction " + text(dir) + " must be finite and non-zero");
        if (!std::isfinite(maxDistance) || maxDistance < 0)
            fail(where, "maxDistance " + text(maxDistance) + " must be finite and >= 0 (metres)");
        if (maxDistance == 0) return false;
        from = toBt(origin);
        to = toBt(origin + dir * (maxDistance / std::sqrt(length2)));
        return true;
    }

    [[nodiscard]] PhysicsRayHit makeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal,
                                        float distance) const {
        using namespace physics_detail;
        PhysicsRayHit h;
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        if (o->getUserIndex2() == static_cast<int>(ObjectKind::Character)) {
            const CharacterSlot& c = characters.at(index);
            h.user = c.def.user;
            h.character = {index, c.generation};
        } else {
            const BodySlot& s = bodies.at(index);
            h.user = s.user;
            h.body = {index, s.generation};
            h.trigger = s.trigger;
        }
        h.point = toGlm(point);
        h.normal = toGlm(normal.length2() > 0 ? normal.normalized() : normal);
        h.distance = distance;
        return h;
    }

    // --- characters ---------------------------------------------------------

    static constexpr std::pair<int, int> kCharacterFilter{
        physics_detail::kKinematicGroup | physics_detail::kCharacterGroup,
        physics_detail::kDynamicGroup | physics_detail::kTriggerGroup};

    void addCharacter(CharacterSlot& c) {
        world->addRigidBody(c.body.get(), kCharacterFilter.first, kCharacterFilter.second);
        c.enabled = true;
    }

    void placeCharacter(CharacterSlot& c, const btVector3& centre, bool teleport) {
        const btTransform t = physics_detail::translation(centre);
        c.body->setWorldTransform(t);
        if (teleport) c.body->setInterpolationWorldTransform(t);
        refreshBounds(c.body.get(), c.enabled);
    }

    // Sweeps the capsule from `from` to `to` (same orientation) against solids;
    // triggers crossed before the solid hit are added to `attempt`.
    SweepHit sweep(CharacterSlot& c, const btVector3& from, const btVector3& to, MoveAttempt* attempt) const;
    void recordTouch(MoveAttempt& a, const SweepHit& hit) const;
    // Whether the character can stand where the sweep hit below it (edges: see the definition).
    bool standable(const CharacterSlot& c, const SweepHit& hit, const btVector3& centre, btScalar startBottom) const;
    // Moves the capsule from `pos` along `motion` until it comes within a skin width of a solid.
    SweepHit advance(CharacterSlot& c, MoveAttempt& a, btVector3& pos, const btVector3& motion) const;
    // Moves from `pos` by `motion`, sliding along what it meets.
    btVector3 slide(CharacterSlot& c, MoveAttempt& a, btVector3 pos, const btVector3& motion, SlidePhase phase) const;
    // One trial: up by the rise (and any upward part of the move), sideways, then down.
    MoveAttempt attemptMove(CharacterSlot& c, const btVector3& start, const btVector3& delta, btScalar stepUp) const;
    // Pushes the capsule centre out of solids it overlaps until it is a skin width clear.
    btVector3 depenetrate(CharacterSlot& c, btVector3 pos) const;
    [[nodiscard]] bool probeGround(CharacterSlot& c, const btVector3& pos) const;
    void overlappingTriggers(CharacterSlot& c, const btVector3& pos, std::vector<const btCollisionObject*>& out) const;

    // --- state --------------------------------------------------------------

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    physics_detail::SlotTable<BodySlot> bodies;
    physics_detail::SlotTable<CharacterSlot> characters;
    std::vector<TrackedContact> touching;  // sorted by key
    std::vector<ContactEvent> events;
};

}  // namespace hc
