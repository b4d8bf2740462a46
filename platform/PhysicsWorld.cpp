#include "platform/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include <btBulletDynamicsCommon.h>

namespace hc {

namespace {

// In m/s² along world y; the character code also takes y as up.
constexpr btScalar kGravity = -9.81f;
// Manifold points at most this far apart count as touching, m.
constexpr btScalar kTouchDistance = 0.005f;
// Bullet's usual box margin; thin boxes get a smaller one so they keep their size.
constexpr btScalar kBoxMargin = 0.04f;
// Moves shorter than this are treated as no move, m.
constexpr btScalar kMinMove = 1e-5f;
// Bounds the work of a move in a tight corner: after four surfaces the motion still left is
// dropped.
constexpr int kMaxSlideIterations = 4;
// A capsule wedged so deep that four pushes do not free it keeps the rest of its overlap until a
// later move tries again.
constexpr int kMaxDepenetrationIterations = 4;

// Broadphase groups. Solid static and kinematic colliders pair only with
// dynamic bodies and triggers, so static–static pairs never reach the
// narrowphase while a trigger moved into static geometry still does.
constexpr int kDynamicGroup = 1;
constexpr int kStaticGroup = 2;
constexpr int kKinematicGroup = 4;
constexpr int kTriggerGroup = 16;
// The groups are separate bits so that masks can combine them. A character carries 4 | 32 = 36,
// and a pair is kept when each side's mask shares a bit with the other side's group.
constexpr int kCharacterGroup = 32;
constexpr int kAllGroups = -1;
// Everything but bit 16, so triggers are filtered out before a query callback sees them.
constexpr int kSolidMask = kAllGroups & ~kTriggerGroup;
// Queries carry the dynamic group, which every collider's mask accepts.
constexpr int kQueryGroup = kDynamicGroup;

// Which table a collision object's user index refers to (stored as user index 2).
enum class ObjectKind : int { Body = 0, Character = 1 };

btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
// The scalar part changes place: glm's constructor takes w first, Bullet's takes it last.
glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(glm::quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

std::string text(glm::vec3 v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

std::string text(float f) {
    std::ostringstream out;
    out << f;
    return out.str();
}

[[noreturn]] void fail(const char* where, const std::string& what) {
    throw std::invalid_argument(std::string(where) + ": " + what);
}

void requireFinite(const char* where, const char* name, glm::vec3 v) {
    if (!finite(v)) fail(where, std::string(name) + " " + text(v) + " is not finite; pass a finite vector");
}

glm::quat requireRotation(const char* where, glm::quat q) {
    // dot(q, q) is the squared length, so a quaternion shorter than 1e-6 is rejected as zero;
    // normalising it would divide by almost nothing. Other lengths are accepted, e.g. (2, 0, 0, 0)
    // comes back as (1, 0, 0, 0).
    if (!finite(q) || glm::dot(q, q) < 1e-12f)
        fail(where, "rotation is zero or not finite; use glm::quat(1, 0, 0, 0) for no rotation");
    return glm::normalize(q);
}

btTransform translation(const btVector3& p) { return btTransform(btQuaternion::getIdentity(), p); }

bool isTrigger(const btCollisionObject* o) {
    // Triggers are told apart by this Bullet flag, which applyMotion sets from the slot's trigger
    // field; the two have to stay in step.
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Identity of a collision object across the two slot tables: slot * 2 + kind.
std::uint32_t objectKey(const btCollisionObject* o) {
    // Body slot 3 gives 6 and character slot 3 gives 7, so equal indices from the two tables stay
    // distinct. The generation is not part of the key, so tracked contacts of an object must be
    // dropped before its slot is reused.
    return (static_cast<std::uint32_t>(o->getUserIndex()) << 1) | static_cast<std::uint32_t>(o->getUserIndex2());
}

// The first key fills the high 32 bits, so the lower key must be passed first; otherwise one pair
// could appear under two values.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

std::unique_ptr<btCollisionShape> makeShape(const Shape& s) {
    switch (s.kind) {
    case ShapeKind::Box: {
        // size holds full edge lengths, while Bullet wants half extents.
        const btVector3 half = toBt(s.size * 0.5f);
        auto box = std::make_unique<btBoxShape>(half);
        // A box 0.02 m thick has a smallest half extent of 0.01, so its margin becomes 0.005
        // instead of 0.04.
        box->setMargin(std::min(kBoxMargin, half[half.minAxis()] * 0.5f));
        return box;
    }
    case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
    case ShapeKind::Capsule: {
        // Bullet's capsule height covers just the part between the cap centres: radius 0.5 and
        // height 2 leave 1. A height of twice the radius or less leaves 0, which makes a ball.
        const btScalar cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
        if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
        if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
        return std::make_unique<btCapsuleShape>(s.radius, cylinder);
    }
    }
    // No case matched: a sphere keeps the body supplied with a shape.
    return std::make_unique<btSphereShape>(s.radius);
}

// Slots with generations so that handles of destroyed entries go stale.
template <class Slot>
class SlotTable {
public:
    // Reuses the most recently released slot, or grows the vector when none is free. Growing can
    // move the slots, so a reference from at or a pointer from find must not be kept across a call
    // to this.
    std::uint32_t allocate() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].live = true;
        return index;
    }
    // Assigning a fresh Slot frees the old shape and Bullet objects, so an enabled object must
    // have left the world before this is called. The generation is carried over and raised by one,
    // which makes the handles given out so far stale.
    void release(std::uint32_t index) {
        std::uint32_t generation = slots_[index].generation + 1;
        // Wrapping past the largest value skips 0, so a handle with generation 0 matches no live
        // slot.
        if (generation == 0) generation = 1;
        slots_[index] = Slot{};
        slots_[index].generation = generation;
        free_.push_back(index);
    }
    template <class Tag>
    [[nodiscard]] Slot* find(PhysicsHandle<Tag> id) {
        if (id.slot >= slots_.size()) return nullptr;
        Slot& s = slots_[id.slot];
        // Once slot 2 has been released its generation goes from 1 to 2, so an old handle {2, 1}
        // finds nothing even after the slot is in use again.
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    // Unchecked access, for indices that come from allocate or from the user index of an existing
    // collision object.
    [[nodiscard]] Slot& at(std::uint32_t index) { return slots_[index]; }
    [[nodiscard]] const Slot& at(std::uint32_t index) const { return slots_[index]; }
    [[nodiscard]] std::vector<Slot>& all() { return slots_; }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Owns one rigid body together with the settings Bullet does not hold for it. mass, for example,
// keeps the wanted value while the body is static or kinematic, when Bullet itself holds 0, and
// takes effect once the motion becomes dynamic.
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
    btVector3 stepStartLinear{0, 0, 0};   // velocities before the current step, for impact speeds
    btVector3 stepStartAngular{0, 0, 0};
};

struct CharacterSlot {
    std::unique_ptr<btCapsuleShape> shape;
    std::unique_ptr<btRigidBody> body;         // kinematic stand-in: seen by rays, pushes dynamic bodies
    std::unique_ptr<btCollisionObject> probe;  // not in the world: overlap tests at trial positions
    CharacterDef def;
    // Cosine of def.slopeLimit. Ground counts as walkable when the y of its unit normal is at
    // least this; a limit of 45 degrees gives about 0.707.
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

struct SweepHit {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};  // out of the hit collider, towards the character
    const btCollisionObject* object = nullptr;
};

// Closest solid hit of a sweep; triggers met on the way are listed, not blocking.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCallback(const btCollisionObject* self) : self_(self) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = kAllGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* object = r.m_hitCollisionObject;
        if (isTrigger(object)) {
            triggers.emplace_back(object, r.m_hitFraction);
            // Returning the unchanged closest fraction keeps a trigger from shortening the sweep,
            // so a solid behind it is still found.
            return m_closestHitFraction;
        }
        // Bullet skips later hits beyond this fraction, so the last solid stored is the nearest
        // one.
        m_closestHitFraction = r.m_hitFraction;
        hit.hit = true;
        hit.fraction = r.m_hitFraction;
        hit.object = object;
        hit.point = r.m_hitPointLocal;
        // Bullet reports some normals in the collider's own axes; those are rotated so that
        // hit.normal is in world space.
        hit.normal = normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    SweepHit hit;
    std::vector<std::pair<const btCollisionObject*, btScalar>> triggers;

private:
    const btCollisionObject* self_;
};

// Sums how far the probe must move to leave every solid it penetrates.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const btCollisionObject* probe, const btCollisionObject* self, btScalar target)
        : probe_(probe), self_(self), target_(target) {
        m_collisionFilterGroup = kQueryGroup;
        // Triggers are left out because a character has to be able to stand inside them without
        // being pushed.
        m_collisionFilterMask = kSolidMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar distance = cp.getDistance();
        // A distance of 0 or more means no overlap, and such points add no push.
        if (distance >= 0) return 0;
        // m_normalWorldOnB points from the second object towards the first.
        const btVector3 out = w0->getCollisionObject() == probe_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // With a target of 0.02 and a distance of -0.05 the push is 0.07, which leaves the surface
        // 0.02 away. Several points add up, and depenetrate tests again from the new position.
        push += out * (target_ - distance);
        return 0;
    }

    btVector3 push{0, 0, 0};

private:
    const btCollisionObject* probe_;
    const btCollisionObject* self_;
    btScalar target_;
};

// Every collision object overlapping a probe (distance <= 0), excluding one.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject* probe, const btCollisionObject* self, int mask) : probe_(probe), self_(self) {
        m_collisionFilterGroup = kQueryGroup;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either of the two objects, so the other one is picked. A
        // pair can yield several contact points, hence the search before adding.
        const btCollisionObject* other = w0->getCollisionObject() == probe_ ? w1->getCollisionObject() : w0->getCollisionObject();
        if (std::find(objects.begin(), objects.end(), other) == objects.end()) objects.push_back(other);
        return 0;
    }

    std::vector<const btCollisionObject*> objects;

private:
    const btCollisionObject* probe_;
    const btCollisionObject* self_;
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

}  // namespace

class PhysicsWorld::Impl {
public:
    // Members are initialised in the order they are declared at the end of the class, not in the
    // order written here. The world must stay declared after the four objects it is built from, or
    // it would receive pointers that are not set yet.
    Impl()
        : config(std::make_unique<btDefaultCollisionConfiguration>()),
          dispatcher(std::make_unique<btCollisionDispatcher>(config.get())),
          broadphase(std::make_unique<btDbvtBroadphase>()),
          solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
          world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get())) {
        world->setGravity(btVector3(0, kGravity, 0));
        // Sleeping and static bodies keep their bounds; every pose change updates them explicitly.
        world->setForceUpdateAllAabbs(false);
    }

    // The slot tables are declared after the world and so are destroyed before it. Enabled bodies
    // are taken out first, because the world would otherwise still point at freed bodies during
    // its own destruction.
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
        // Being a trigger outweighs the motion. Triggers accept all groups and the other masks
        // here contain the trigger bit, so a trigger can pair with bodies of any motion, while a
        // kinematic platform against a static wall makes no pair.
        if (s.trigger) return {kTriggerGroup, kAllGroups};
        switch (s.motion) {
        case Motion::Dynamic: return {kDynamicGroup, kAllGroups};
        case Motion::Kinematic: return {kKinematicGroup, kDynamicGroup | kTriggerGroup};
        case Motion::Static: break;
        }
        return {kStaticGroup, kDynamicGroup | kTriggerGroup};
    }

    // Bullet gives a body the world gravity on insertion unless its flag forbids it, so
    // applyMotion must have run before this.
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
            // Flag and value change together. The flag alone would leave the stored gravity of a
            // body already in the world as it was, and the value alone would be overwritten when
            // the body is inserted again.
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            // Bullet turns the acceleration into a force using the body's present mass, so the
            // mass has to be set before this call.
            b.setGravity(world->getGravity());
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
    }

    // Sets mass, flags and sleeping rules for the slot's motion (body out of the world).
    void applyMotion(BodySlot& s) {
        btRigidBody& b = *s.body;
        // Starts from the flags without the three decided here, so that a change of motion leaves
        // nothing behind from the old one.
        int flags = b.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        switch (s.motion) {
        case Motion::Static:
            b.setMassProps(0, btVector3(0, 0, 0));
            // Velocities are cleared so that a body made dynamic again later starts from rest.
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            break;
        case Motion::Kinematic:
            b.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Bullet derives a kinematic body's velocity from the gap between its interpolation
            // transform and its world transform. Making them equal keeps the switch itself from
            // reading as movement.
            b.setInterpolationWorldTransform(b.getWorldTransform());
            break;
        case Motion::Dynamic: {
            btVector3 inertia(0, 0, 0);
            s.shape->calculateLocalInertia(s.mass, inertia);
            b.setMassProps(s.mass, inertia);
            break;
        }
        }
        // After setMassProps, which marks every massless body static.
        b.setCollisionFlags(flags);
        // The world inertia depends on the new mass properties and the current rotation, so it is
        // recomputed once both are in place.
        b.updateInertiaTensor();
        applyGravity(s);
        // Triggers never sleep so that static ones still meet static geometry.
        if (s.motion == Motion::Kinematic || s.trigger) {
            b.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // The forced form is needed because Bullet's plain setter does not leave
            // DISABLE_DEACTIVATION, the state a former kinematic body is in.
            b.forceActivationState(ACTIVE_TAG);
            b.setDeactivationTime(0);
        }
    }

    static btTransform centreTransform(const BodySlot& s, glm::vec3 position, glm::quat rotation) {
        // The collider offset turns with the body: an offset of (0, 1, 0) on a body at the origin,
        // rotated 90 degrees about z, puts the centre at (-1, 0, 0). pose applies the inverse.
        return btTransform(toBt(rotation), toBt(position + rotation * s.centre));
    }

    void refreshBounds(btCollisionObject* o, bool inWorld) {
        // An object outside the world has no broadphase entry to update; inserting it computes its
        // bounds.
        if (inWorld) world->updateSingleAabb(o);
    }

    // --- contacts -----------------------------------------------------------

    [[nodiscard]] std::uint64_t userOf(const btCollisionObject* o) const {
        // The second user index selects the table and the first the slot, so the object must still
        // belong to a live slot.
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        if (o->getUserIndex2() == static_cast<int>(ObjectKind::Character)) return characters.at(index).def.user;
        return bodies.at(index).user;
    }

    // Velocity of object `o` at world point `p`; with `stepStart`, dynamic bodies
    // give their velocity from before the step (the impact velocity).
    [[nodiscard]] btVector3 velocityAt(const btCollisionObject* o, const btVector3& p, bool stepStart) const {
        const btRigidBody* rigid = btRigidBody::upcast(o);
        if (rigid == nullptr) return {0, 0, 0};
        btVector3 linear = rigid->getLinearVelocity();
        btVector3 angular = rigid->getAngularVelocity();
        if (stepStart && o->getUserIndex2() == static_cast<int>(ObjectKind::Body)) {
            const BodySlot& s = bodies.at(static_cast<std::uint32_t>(o->getUserIndex()));
            if (s.motion == Motion::Dynamic) {
                linear = s.stepStartLinear;
                angular = s.stepStartAngular;
            }
        }
        // Linear velocity plus the share from spin: a body turning at 2 rad/s about y adds 2 m/s
        // at a point 1 m from the axis.
        return linear + angular.cross(p - rigid->getCenterOfMassPosition());
    }

    // Reads user values and velocities through the stored pointers, so both objects must still
    // exist. That is why an object's contacts are ended before its slot is released.
    [[nodiscard]] ContactEvent makeEvent(ContactEvent::Kind kind, const TrackedContact& c) const {
        ContactEvent e;
        e.kind = kind;
        e.a = userOf(c.a);
        e.b = userOf(c.b);
        e.trigger = c.trigger;
        e.point = toGlm(c.point);
        e.normal = toGlm(c.normal);
        // The solver has already changed the velocities when contacts are read. A ball that hit
        // the floor at 5 m/s and stayed there would report nearly 0, so begin events use the
        // recorded velocities and end events the current ones.
        const bool impact = kind == ContactEvent::Kind::Begin;
        e.relativeSpeed = (velocityAt(c.a, c.point, impact) - velocityAt(c.b, c.point, impact)).length();
        return e;
    }

    void recordStepStartVelocities() {
        for (BodySlot& s : bodies.all()) {
            if (!s.live || !s.enabled || s.motion != Motion::Dynamic) continue;
            s.stepStartLinear = s.body->getLinearVelocity();
            s.stepStartAngular = s.body->getAngularVelocity();
        }
    }

    // Touching pairs now, compared with the previous step's: new ones begin, missing ones end.
    void updateContacts() {
        std::vector<TrackedContact> now;
        const int manifolds = dispatcher->getNumManifolds();
        now.reserve(static_cast<std::size_t>(manifolds));
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            int deepest = -1;
            // Bullet keeps manifolds for objects that are merely close. Starting from the touch
            // distance drops those whose points all lie farther than 0.005 m apart; otherwise
            // deepest ends at the point with the smallest distance.
            btScalar best = kTouchDistance;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btScalar d = m->getContactPoint(j).getDistance();
                if (d <= best) {
                    best = d;
                    deepest = j;
                }
            }
            if (deepest < 0) continue;
            const btManifoldPoint& p = m->getContactPoint(deepest);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const std::uint32_t k0 = objectKey(o0);
            const std::uint32_t k1 = objectKey(o1);
            TrackedContact c;
            // The two surfaces do not quite coincide, so the event gets the point midway between
            // them.
            c.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
            c.trigger = isTrigger(o0) || isTrigger(o1);
            if (k0 < k1) {
                // Bullet's normal points from its second object to its first. The swapped case
                // negates it, so that it runs from b towards a in both.
                c = {pairKey(k0, k1), o0, o1, c.trigger, c.point, p.m_normalWorldOnB};
            } else {
                c = {pairKey(k1, k0), o1, o0, c.trigger, c.point, -p.m_normalWorldOnB};
            }
            now.push_back(c);
        }
        std::sort(now.begin(), now.end(), [](const TrackedContact& l, const TrackedContact& r) { return l.key < r.key; });
        // Should a pair own more than one manifold, a single entry is kept, so that the pair
        // begins and ends once.
        now.erase(std::unique(now.begin(), now.end(),
                              [](const TrackedContact& l, const TrackedContact& r) { return l.key == r.key; }),
                  now.end());

        std::size_t i = 0;
        std::size_t j = 0;
        // Both lists are sorted by key, so one pass finds the differences. With old keys 3 and 8
        // and new keys 8 and 9, 3 ends, 8 is passed over in both lists and 9 begins.
        while (i < touching.size() || j < now.size()) {
            if (j == now.size() || (i < touching.size() && touching[i].key < now[j].key)) {
                events.push_back(makeEvent(ContactEvent::Kind::End, touching[i++]));
            } else if (i == touching.size() || now[j].key < touching[i].key) {
                events.push_back(makeEvent(ContactEvent::Kind::Begin, now[j++]));
            } else {
                ++i;
                ++j;
            }
        }
        // Becomes the list the next step compares with; its order by key is what the pass above
        // relies on.
        touching = std::move(now);
    }

    // Ends every tracked contact of the object with key `key` (it leaves the world)
    // and wakes what it touched so nothing is left resting on air.
    void endContactsOf(std::uint32_t key) {
        // The events are built while the object still exists, and erasing keeps the remaining
        // entries in key order for the next comparison.
        std::erase_if(touching, [&](const TrackedContact& c) {
            const bool involved = objectKey(c.a) == key || objectKey(c.b) == key;
            if (involved) {
                events.push_back(makeEvent(ContactEvent::Kind::End, c));
                wake(objectKey(c.a) == key ? c.b : c.a);
            }
            return involved;
        });
    }

    // Wakes the bodies touching the object with key `key` (its pose or motion changed).
    void wakeTouching(std::uint32_t key) {
        // Works from the pairs found by the last step, so a contact made since then is not known
        // here.
        for (const TrackedContact& c : touching) {
            if (objectKey(c.a) == key) wake(c.b);
            if (objectKey(c.b) == key) wake(c.a);
        }
    }

    static void wake(const btCollisionObject* o) {
        // Tracked contacts hold const pointers, while waking changes the object, hence the cast.
        // Static and kinematic objects do not rest on anything and are left alone.
        if (!o->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(o)->activate(true);
    }

    // --- queries ------------------------------------------------------------

    // Checks a ray; false when it has no length (nothing can be hit).
    static bool rayEnds(const char* where, glm::vec3 origin, glm::vec3 dir, float maxDistance, btVector3& from,
                        btVector3& to) {
        requireFinite(where, "origin", origin);
        const float length2 = glm::dot(dir, dir);
        if (!finite(dir) || length2 < 1e-12f)
            fail(where, "direction " + text(dir) + " must be finite and non-zero");
        if (!std::isfinite(maxDistance) || maxDistance < 0)
            fail(where, "maxDistance " + text(maxDistance) + " must be finite and >= 0 (metres)");
        // A length of 0 is a valid request that simply hits nothing, unlike a zero direction,
        // which throws.
        if (maxDistance == 0) return false;
        from = toBt(origin);
        // dir may have any length: (0, 0, 2) with a maxDistance of 10 is scaled by 10 / 2 and ends
        // exactly 10 m from the origin.
        to = toBt(origin + dir * (maxDistance / std::sqrt(length2)));
        return true;
    }

    [[nodiscard]] PhysicsRayHit makeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal,
                                 float distance) const {
        PhysicsRayHit h;
        // Fills either character or body, never both, with the slot's present generation, so the
        // handle works until that object is destroyed.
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
        // A zero normal is passed on unchanged, since normalising it would divide by zero.
        h.normal = toGlm(normal.length2() > 0 ? normal.normalized() : normal);
        h.distance = distance;
        return h;
    }

    // --- characters ---------------------------------------------------------

    static constexpr std::pair<int, int> kCharacterFilter{kKinematicGroup | kCharacterGroup, kDynamicGroup | kTriggerGroup};

    void addCharacter(CharacterSlot& c) {
        world->addRigidBody(c.body.get(), kCharacterFilter.first, kCharacterFilter.second);
        c.enabled = true;
    }

    void placeCharacter(CharacterSlot& c, const btVector3& centre, bool teleport) {
        const btTransform t = translation(centre);
        c.body->setWorldTransform(t);
        // A teleport moves the interpolation transform too, so Bullet sees no velocity in the
        // jump. After an ordinary move the gap remains, and the next step turns it into the speed
        // with which the character pushes dynamic bodies.
        if (teleport) c.body->setInterpolationWorldTransform(t);
        refreshBounds(c.body.get(), c.enabled);
    }

    // Sweeps the capsule from `from` to `to` (same orientation) against solids;
    // triggers crossed before the solid hit are added to `attempt`.
    SweepHit sweep(CharacterSlot& c, const btVector3& from, const btVector3& to, MoveAttempt* attempt) const {
        // Such a short path has no usable direction, so it counts as free of hits.
        if ((to - from).length2() < kMinMove * kMinMove) return {};
        SweepCallback cb(c.body.get());
        world->convexSweepTest(c.shape.get(), translation(from), translation(to), cb);
        // Turns the normal against the motion, since advance and slide rely on it pointing back at
        // the character.
        if (cb.hit.hit && cb.hit.normal.dot(to - from) > 0) cb.hit.normal = -cb.hit.normal;
        if (attempt != nullptr) {
            // Bullet may report a trigger before it finds a nearer solid. With the solid at 0.5, a
            // trigger at 0.8 lies behind it and is dropped, while one at 0.3 is kept.
            for (const auto& [object, fraction] : cb.triggers)
                if ((!cb.hit.hit || fraction <= cb.hit.fraction) &&
                    std::find(attempt->triggers.begin(), attempt->triggers.end(), object) == attempt->triggers.end())
                    attempt->triggers.push_back(object);
        }
        return cb.hit;
    }

    void recordTouch(MoveAttempt& a, const SweepHit& hit) const {
        // A collider met several times in one trial is reported once, with the point and normal of
        // its first hit.
        if (std::find(a.touched.begin(), a.touched.end(), hit.object) != a.touched.end()) return;
        a.touched.push_back(hit.object);
        a.touches.push_back({userOf(hit.object), toGlm(hit.point), toGlm(hit.normal), a.moveDirection, a.moveLength});
    }

    // Whether the character can stand where the sweep hit below it. The capsule's
    // rounded bottom meets edges with a tilted normal, so an edge also counts when
    // it is low on the capsule, no higher than a step above where the move started
    // (`startBottom`, the capsule's lowest point then), and the face just beyond
    // it (a short ray down) is walkable.
    bool standable(const CharacterSlot& c, const SweepHit& hit, const btVector3& centre, btScalar startBottom) const {
        if (hit.normal.y() >= c.cosSlopeLimit) return true;
        // With a step of 0.3 and a skin of 0.02 the hit may lie at most 0.32 above the capsule's
        // present lowest point, and also at most 0.32 above the lowest point at the start. The
        // second limit keeps a capsule already raised by a step from gaining another one.
        const btScalar reach = c.def.stepOffset + c.def.skinWidth;
        const btScalar bottom = centre.y() - c.def.height * 0.5f;
        if (hit.point.y() > bottom + reach || hit.point.y() > startBottom + reach) return false;
        btVector3 outward = hit.point - centre;
        outward.setY(0);
        // The hit lies straight below the centre, so there is no side on which to look past an
        // edge.
        if (outward.length2() < 1e-8f) return false;
        // The look past the edge goes 5 cm outward, or a quarter of the radius for thin capsules:
        // a radius of 0.1 gives 0.025.
        outward = outward.normalized() * std::min<btScalar>(0.05f, c.def.radius * 0.25f);
        const btVector3 from = hit.point + outward + btVector3(0, 0.1f, 0);
        const btVector3 to = hit.point + outward - btVector3(0, 0.1f, 0);
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_collisionFilterGroup = kQueryGroup;
        ray.m_collisionFilterMask = kSolidMask;
        world->rayTest(from, to, ray);
        return ray.hasHit() && ray.m_collisionObject != c.body.get() &&
               ray.m_hitNormalWorld.normalized().y() >= c.cosSlopeLimit;
    }

    // Moves the capsule from `pos` along `motion` until it comes within a skin width
    // of a solid. The sweep reaches a skin further than the move so that ending
    // just short of a collider still counts as touching it.
    SweepHit advance(CharacterSlot& c, MoveAttempt& a, btVector3& pos, const btVector3& motion) const {
        const btScalar length = motion.length();
        const btScalar skin = c.def.skinWidth;
        // Divides by the length, so motion must not be zero; the callers compare it with kMinMove
        // first.
        const btVector3 dir = motion / length;
        SweepHit hit = sweep(c, pos, pos + dir * (length + skin), &a);
        if (!hit.hit) {
            pos += motion;
            return hit;
        }
        // Stops a skin width short of the solid. For a motion of 1 with a skin of 0.02, a hit at
        // fraction 0.5 lies at 0.51 and the capsule travels 0.49. When it is already closer than a
        // skin the clamp gives 0, so it does not move backwards.
        const btScalar travel = std::clamp<btScalar>(hit.fraction * (length + skin) - skin, 0, length);
        pos += dir * travel;
        hit.fraction = travel / length;  // from here on: the share of `motion` done
        recordTouch(a, hit);
        return hit;
    }

    // Moves from `pos` by `motion`, sliding along what it meets. Sideways, ground
    // too steep to walk acts as a vertical wall so it cannot be climbed; downwards,
    // the move stops on standable ground and slides down steeper ground.
    btVector3 slide(CharacterSlot& c, MoveAttempt& a, btVector3 pos, const btVector3& motion, SlidePhase phase) const {
        btVector3 remaining = motion;
        for (int i = 0; i < kMaxSlideIterations; ++i) {
            if (remaining.length() < kMinMove) break;
            const SweepHit hit = advance(c, a, pos, remaining);
            if (!hit.hit) break;
            btVector3 normal = hit.normal;
            if (phase == SlidePhase::Down) {
                // Ending here instead of sliding on keeps a character from creeping down a slope
                // it can stand on.
                if (standable(c, hit, pos, a.startBottom)) break;
                // The first surface met is the one the descent lands on, and it alone decides
                // whether a step-up went wrong.
                if (i == 0) a.steppedOntoSteep = true;
            } else if (normal.y() < c.cosSlopeLimit) {
                // Without its vertical part the surface acts as a wall and the slide stays level.
                // A surface facing straight down, such as a flat ceiling, has no horizontal part
                // left and ends the move.
                normal.setY(0);
                if (normal.length2() < 1e-8f) break;
                normal.normalize();
            }
            // Keeps the undone share of the motion and removes the part that points into the
            // surface. For (1, 0, 0) stopped halfway at a normal of (-0.6, 0, 0.8), 0.5 is left
            // along x and becomes (0.32, 0, 0.24).
            remaining *= 1 - hit.fraction;
            remaining -= normal * remaining.dot(normal);
            // Two walls meeting in a corner can turn the rest of the motion back on itself;
            // stopping here avoids bouncing between them.
            if (remaining.dot(motion) <= 0) break;
        }
        return pos;
    }

    // One trial: up by the rise (and any upward part of the move), sideways, then
    // down by the rise plus any downward part.
    MoveAttempt attemptMove(CharacterSlot& c, const btVector3& start, const btVector3& delta, btScalar stepUp) const {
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
            // A ceiling can cut the rise short, so the height really gained is measured for the
            // descent.
            risen = pos.y() - before;
        }

        pos = slide(c, a, pos, btVector3(delta.x(), 0, delta.z()), SlidePhase::Side);

        // Gives back the step part of the rise but not the upward part of the move. A step of 0.3
        // cut to 0.2 by a ceiling descends 0.2, and a delta.y of -0.1 makes that 0.3.
        const btScalar descent = std::max<btScalar>(0, risen - upward) + std::max<btScalar>(0, -delta.y());
        if (descent > kMinMove) {
            a.steppedOntoSteep = false;
            pos = slide(c, a, pos, btVector3(0, -descent, 0), SlidePhase::Down);
            // Without a step-up, landing on steep ground is ordinary falling and gives move no
            // reason to retry.
            if (stepUp <= 0) a.steppedOntoSteep = false;
        }
        a.position = pos;
        return a;
    }

    // Pushes the capsule centre out of solids it overlaps (left there by moving
    // bodies or a teleport) until it is a skin width clear.
    btVector3 depenetrate(CharacterSlot& c, btVector3 pos) const {
        for (int i = 0; i < kMaxDepenetrationIterations; ++i) {
            c.probe->setWorldTransform(translation(pos));
            PenetrationCallback cb(c.probe.get(), c.body.get(), c.def.skinWidth);
            world->contactTest(c.probe.get(), cb);
            if (cb.push.length2() < kMinMove * kMinMove) break;
            pos += cb.push;
        }
        return pos;
    }

    [[nodiscard]] bool probeGround(CharacterSlot& c, const btVector3& pos) const {
        // A resting capsule hovers about one skin above the ground, so the sweep reaches two skins
        // down to find it. Triggers crossed here are not collected.
        const SweepHit hit = sweep(c, pos, pos - btVector3(0, 2 * c.def.skinWidth, 0), nullptr);
        return hit.hit && standable(c, hit, pos, pos.y() - c.def.height * 0.5f);
    }

    void overlappingTriggers(CharacterSlot& c, const btVector3& pos, std::vector<const btCollisionObject*>& out) const {
        // Catches the triggers the capsule ends up inside, which the sweeps alone can miss: a move
        // by zero makes no sweep, yet a character standing in a trigger is still reported. Objects
        // already in out are not added again.
        c.probe->setWorldTransform(translation(pos));
        OverlapCallback cb(c.probe.get(), c.body.get(), kTriggerGroup);
        world->contactTest(c.probe.get(), cb);
        for (const btCollisionObject* o : cb.objects)
            if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }

    // --- state --------------------------------------------------------------

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    SlotTable<BodySlot> bodies;
    SlotTable<CharacterSlot> characters;
    std::vector<TrackedContact> touching;  // sorted by key
    // Holds events from all steps and removals since the last takeEvents, in the order they were
    // found.
    std::vector<ContactEvent> events;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// --- bodies -----------------------------------------------------------------

BodyId PhysicsWorld::create(const BodyDef& def) {
    // Checked before a slot is taken, so a rejected definition leaves no half-made entry behind.
    if (const std::string error = def.validate(); !error.empty()) fail("PhysicsWorld::create", error);
    Impl& w = *impl_;
    const std::uint32_t index = w.bodies.allocate();
    BodySlot& s = w.bodies.at(index);
    s.shape = makeShape(def.shape);
    s.centre = def.shape.centre;
    s.motion = def.motion;
    // A mass of 0 or less is replaced by 1 kg, so that the slot has a usable value if its motion
    // is dynamic or becomes so.
    s.mass = def.mass > 0 ? def.mass : 1.0f;
    s.trigger = def.trigger;
    s.gravity = def.gravity;
    s.user = def.user;

    // Built with mass 0 for now; applyMotion sets the real mass and inertia from the slot, so the
    // fields above must be filled before it runs.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
    info.m_friction = def.friction;
    info.m_restitution = def.restitution;
    info.m_linearDamping = def.linearDamping;
    info.m_angularDamping = def.angularDamping;
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserIndex(static_cast<int>(index));
    s.body->setUserIndex2(static_cast<int>(ObjectKind::Body));
    const btTransform t = Impl::centreTransform(s, def.position, glm::normalize(def.rotation));
    s.body->setWorldTransform(t);
    // Equal transforms keep a new kinematic body from starting with a velocity.
    s.body->setInterpolationWorldTransform(t);
    w.applyMotion(s);
    if (def.enabled) w.addBody(s);
    return {index, s.generation};
}

bool PhysicsWorld::destroy(BodyId id) {
    Impl& w = *impl_;
    BodySlot* s = w.bodies.find(id);
    if (s == nullptr) return false;
    // A disabled body has already ended its contacts and left the world, so just its slot remains
    // to be released.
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
        // The body may have been asleep when it was disabled and would otherwise stay still after
        // coming back.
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
    // Bullet holds the collider centre, while callers work with the body origin, so the rotated
    // offset is taken off again.
    p.position = toGlm(t.getOrigin()) - p.rotation * s->centre;
    return p;
}

bool PhysicsWorld::setPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    requireFinite("PhysicsWorld::setPose", "position", position);
    rotation = requireRotation("PhysicsWorld::setPose", rotation);
    Impl& w = *impl_;
    BodySlot* s = w.bodies.find(id);
    if (s == nullptr) return false;
    const btTransform t = Impl::centreTransform(*s, position, rotation);
    s->body->setWorldTransform(t);
    // Marks the change as a teleport: a kinematic body gets no velocity from it, unlike with
    // moveKinematic.
    s->body->setInterpolationWorldTransform(t);
    if (s->motion == Motion::Dynamic) s->body->activate(true);
    w.refreshBounds(s->body.get(), s->enabled);
    w.wakeTouching(objectKey(s->body.get()));
    return true;
}

bool PhysicsWorld::moveKinematic(BodyId id, glm::vec3 position, glm::quat rotation) {
    requireFinite("PhysicsWorld::moveKinematic", "position", position);
    rotation = requireRotation("PhysicsWorld::moveKinematic", rotation);
    Impl& w = *impl_;
    BodySlot* s = w.bodies.find(id);
    if (s == nullptr || s->motion != Motion::Kinematic) return false;
    // The interpolation transform stays at the old pose, and the next step turns the gap into a
    // velocity. Moving 0.1 m before a step of 0.02 s pushes what is in the way at 5 m/s.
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
    // Asking for the present motion skips the re-insertion below.
    if (s->motion == motion) return true;
    // Broadphase groups and Bullet's static/dynamic lists are fixed on insertion: re-insert.
    const bool inWorld = s->enabled;
    if (inWorld) w.removeBody(*s);
    s->motion = motion;
    w.applyMotion(*s);
    if (inWorld) w.addBody(*s);
    // What rested on the body may have lost its support or gained a moving one, so it has to be
    // simulated again.
    w.wakeTouching(objectKey(s->body.get()));
    return true;
}

bool PhysicsWorld::setMass(BodyId id, float kilograms) {
    if (!std::isfinite(kilograms) || kilograms <= 0)
        fail("PhysicsWorld::setMass", "mass " + text(kilograms) + " must be finite and > 0 (kg)");
    BodySlot* s = impl_->bodies.find(id);
    if (s == nullptr) return false;
    s->mass = kilograms;
    // Static and kinematic bodies just store the value; applyMotion hands it to Bullet once they
    // become dynamic.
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
    impl_->applyGravity(*s);
    // A sleeping body is not integrated, so without this it would hang where it is despite its
    // gravity.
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
    BodySlot* s = bodies.find(id);
    return s != nullptr && s->motion == Motion::Dynamic ? s : nullptr;
}

void applyLinear(btRigidBody& b, float mass, const btVector3& v, ForceMode mode) {
    // Bullet does not integrate a sleeping body, so it is woken before the push. Force and
    // Acceleration act over the coming step, while Impulse and VelocityChange alter the velocity
    // at once.
    b.activate(true);
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(v); break;
    // Turned into a force through the mass: 3 m/s² on a body of 2 kg needs 6 N.
    case ForceMode::Acceleration: b.applyCentralForce(v * mass); break;
    case ForceMode::Impulse: b.applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + v); break;
    }
}

void applyAngular(btRigidBody& b, const btVector3& v, ForceMode mode) {
    b.activate(true);
    switch (mode) {
    case ForceMode::Force: b.applyTorque(v); break;
    // Bullet stores the inverse inertia tensor. Inverting it gives the inertia itself, and
    // multiplied by the wanted angular acceleration that is the torque needed, whatever the body's
    // shape.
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
    // Wakes the body, because a velocity set on a sleeping one would not move it.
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
    // A disabled body takes no steps, so the force is refused here instead of waiting in Bullet
    // until the body returns. The velocity setters do accept a disabled body.
    if (s == nullptr || !s->enabled) return false;
    applyLinear(*s->body, s->mass, toBt(force), mode);
    return true;
}

bool PhysicsWorld::addRelativeForce(BodyId id, glm::vec3 force, ForceMode mode) {
    requireFinite("PhysicsWorld::addRelativeForce", "force", force);
    BodySlot* s = dynamicBody(impl_->bodies, id);
    if (s == nullptr || !s->enabled) return false;
    // The basis turns the force from the body's axes into world axes: for a body turned 90 degrees
    // about y, local +z becomes world +x.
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
    // Same turn from body axes to world axes as in addRelativeForce, applied to the torque.
    applyAngular(*s->body, s->body->getWorldTransform().getBasis() * toBt(torque), mode);
    return true;
}

// --- simulation -------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt <= 0)
        fail("PhysicsWorld::step", "dt " + text(dt) + " must be a finite number of seconds > 0 (the game steps 0.02)");
    Impl& w = *impl_;
    // Has to come before the simulation, which overwrites the velocities that begin events need
    // for their impact speed.
    w.recordStepStartVelocities();
    // No sub-stepping: exactly one internal step of dt.
    w.world->stepSimulation(dt, 0, dt);
    // Reads the manifolds the simulation has just refreshed, so it has to follow it directly.
    w.updateContacts();
}

// Moves the queue out and leaves an empty one, so an event is delivered once.
std::vector<ContactEvent> PhysicsWorld::takeEvents() { return std::exchange(impl_->events, {}); }

// --- queries ----------------------------------------------------------------

std::optional<PhysicsRayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                            QueryTriggers triggers) const {
    btVector3 from;
    btVector3 to;
    if (!Impl::rayEnds("PhysicsWorld::raycast", origin, dir, maxDistance, from, to)) return std::nullopt;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_collisionFilterGroup = kQueryGroup;
    cb.m_collisionFilterMask = triggers == QueryTriggers::Hit ? kAllGroups : kSolidMask;
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The hit fraction runs along a ray of length maxDistance, so 0.25 of an 8 m ray gives a
    // distance of 2 m.
    return impl_->makeHit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                          cb.m_closestHitFraction * maxDistance);
}

std::vector<PhysicsRayHit> PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                             QueryTriggers triggers) const {
    btVector3 from;
    btVector3 to;
    if (!Impl::rayEnds("PhysicsWorld::raycastAll", origin, dir, maxDistance, from, to)) return {};
    btCollisionWorld::AllHitsRayResultCallback cb(from, to);
    cb.m_collisionFilterGroup = kQueryGroup;
    cb.m_collisionFilterMask = triggers == QueryTriggers::Hit ? kAllGroups : kSolidMask;
    impl_->world->rayTest(from, to, cb);
    std::vector<PhysicsRayHit> hits;
    hits.reserve(static_cast<std::size_t>(cb.m_collisionObjects.size()));
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
        hits.push_back(impl_->makeHit(cb.m_collisionObjects[i], cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i],
                                      cb.m_hitFractions[i] * maxDistance));
    // Bullet collects the hits in no order of distance, so they are sorted nearest first here.
    std::sort(hits.begin(), hits.end(), [](const PhysicsRayHit& l, const PhysicsRayHit& r) { return l.distance < r.distance; });
    return hits;
}

std::vector<std::uint64_t> PhysicsWorld::overlapSphere(glm::vec3 centre, float radius, QueryTriggers triggers) const {
    requireFinite("PhysicsWorld::overlapSphere", "centre", centre);
    if (!std::isfinite(radius) || radius <= 0)
        fail("PhysicsWorld::overlapSphere", "radius " + text(radius) + " must be finite and > 0 (metres)");
    btSphereShape sphere(radius);
    // A temporary object that is not added to the world; it is used for this one test and
    // discarded.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(translation(toBt(centre)));
    OverlapCallback cb(&probe, nullptr, triggers == QueryTriggers::Hit ? kAllGroups : kSolidMask);
    impl_->world->contactTest(&probe, cb);
    std::vector<std::uint64_t> users;
    users.reserve(cb.objects.size());
    // One entry per collider, in the order Bullet found them; colliders that share a user value
    // make it appear more than once.
    for (const btCollisionObject* o : cb.objects) users.push_back(impl_->userOf(o));
    return users;
}

// --- characters -------------------------------------------------------------

CharacterId PhysicsWorld::createCharacter(const CharacterDef& def) {
    if (const std::string error = def.validate(); !error.empty()) fail("PhysicsWorld::createCharacter", error);
    Impl& w = *impl_;
    const std::uint32_t index = w.characters.allocate();
    CharacterSlot& c = w.characters.at(index);
    c.def = def;
    c.cosSlopeLimit = std::cos(def.slopeLimit * SIMD_RADS_PER_DEG);
    // Bullet's height leaves out the round caps: a height of 1.8 with a radius of 0.3 gives 1.2.
    c.shape = std::make_unique<btCapsuleShape>(def.radius, def.height - 2 * def.radius);

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
    info.m_friction = 0;
    c.body = std::make_unique<btRigidBody>(info);
    // A body built with mass 0 starts out static. As a kinematic one it gets a velocity from its
    // moves and so can push dynamic bodies.
    c.body->setCollisionFlags((c.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
    c.body->forceActivationState(DISABLE_DEACTIVATION);
    c.body->setUserIndex(static_cast<int>(index));
    c.body->setUserIndex2(static_cast<int>(ObjectKind::Character));
    c.probe = std::make_unique<btCollisionObject>();
    c.probe->setCollisionShape(c.shape.get());

    w.placeCharacter(c, toBt(def.position), true);
    if (def.enabled) w.addCharacter(c);
    // Sweeps the shape from the given position, so a character created disabled also learns
    // whether it stands on ground.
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
        // A stale handle leaves the position at its default, while a disabled character reports
        // where it stands.
        result.refused = true;
        if (c != nullptr) result.position = toGlm(c->body->getWorldTransform().getOrigin());
        return result;
    }
    // Starts from a place free of overlap, since a sweep that begins inside a solid would be
    // stopped at once.
    const btVector3 start = w.depenetrate(*c, c->body->getWorldTransform().getOrigin());
    const btVector3 d = toBt(delta);
    const bool sideways = delta.x * delta.x + delta.z * delta.z > kMinMove * kMinMove;
    // Stepping up needs ground underfoot and a sideways part of the move, so a character in
    // mid-air cannot climb a ledge with it.
    const bool tryStep = c->grounded && sideways && c->def.stepOffset > 0;
    MoveAttempt attempt = w.attemptMove(*c, start, d, tryStep ? c->def.stepOffset : 0);
    // Stepping up onto steep ground would let repeated steps climb any slope.
    if (tryStep && attempt.steppedOntoSteep) attempt = w.attemptMove(*c, start, d, 0);

    // Not a teleport, so the next step sees the distance covered as velocity and dynamic bodies in
    // the way are pushed.
    w.placeCharacter(*c, attempt.position, false);
    // Just after a jump starts, the ground is still within reach of the probe, so an upward move
    // counts as airborne without asking it.
    c->grounded = delta.y <= 0 && w.probeGround(*c, attempt.position);
    // Adds the triggers around the final position to those crossed on the way there.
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
    // Goes straight to the position without a sweep, so it may end inside a solid; the next move
    // pushes the capsule out first.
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
        // Placing it again where it stands closes any gap left by a move before it was disabled,
        // so that no old velocity reaches the next step. It also refreshes the bounds.
        w.placeCharacter(*c, c->body->getWorldTransform().getOrigin(), true);
    } else {
        w.endContactsOf(objectKey(c->body.get()));
        w.world->removeRigidBody(c->body.get());
        c->enabled = false;
    }
    return true;
}

}  // namespace hc
