/*
 * Mirrors a scene's colliders and character controllers into a PhysicsWorld and carries poses and
 * contacts between the two. Component ids are the shared key: they index bodies_ and chars_, enter
 * the world as `user`, and come back in hits, touches and events, where componentOfKey resolves
 * them. A step pushes object poses in, advances the world, writes dynamic poses back and then
 * delivers the events. Each entry remembers the pose and transform version last agreed on, which
 * tells game moves from the scene's own writes. Characters move outside the step, through
 * moveCharacter, which reports its own hits and trigger changes.
 */
#include "platform/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace hc {

// World-side record of one collider. bodies_ owns it on the heap, so the raw pointers in moving_
// survive a rehash of the map. An entry is either in moving_ or counted in its object's watchers_,
// not both; movingIndex says which.
struct PhysicsScene::BodyEntry {
    Collider* collider = nullptr;
    BodyId body;
    Motion motion = Motion::Static;
    Vec3 lastPosition{0};
    Quat lastRotation{1, 0, 0, 0};
    std::uint32_t version = 0;  // the object's transform version when last synced
    static constexpr std::size_t kNotMoving = static_cast<std::size_t>(-1);
    std::size_t movingIndex = kNotMoving;  // place in moving_
};

// Record of one character. lastPosition holds the object's position, without the controller's
// center; the center is added whenever a position goes to the world and subtracted when one comes
// back.
struct PhysicsScene::CharEntry {
    CharacterController* controller = nullptr;
    CharacterId id;
    Vec3 lastPosition{0};
    std::uint32_t version = 0;
    std::set<std::uint64_t> triggers;  // trigger colliders overlapped now
};

namespace {

bool moved(const Vec3& a, const Vec3& b, const Quat& qa, const Quat& qb) {
    // The absolute value is needed because q and -q are the same rotation. The dot product is the
    // cosine of half the angle between them, so 0.999999 lets turns under roughly 0.16 degrees
    // count as not moved.
    return glm::distance(a, b) > 1e-5f || std::fabs(glm::dot(qa, qb)) < 0.999999f;
}

// Delivers `call` to every live component of `object` (over a snapshot: handlers may change the list).
template <class F>
void toComponents(SceneObject& object, F&& call) {
    std::vector<Component*> snapshot;
    for (const auto& c : object.components()) snapshot.push_back(c.get());
    // The enabled state is tested right before each call, so a component that an earlier handler
    // switched off is skipped.
    for (Component* c : snapshot)
        if (c->isActiveAndEnabled()) call(*c);
}

}  // namespace

PhysicsScene::PhysicsScene(Scene& scene) : scene_(scene), world_(std::make_unique<PhysicsWorld>()) {}

// Defined here because the unique_ptr members need the complete PhysicsWorld, BodyEntry and
// CharEntry types to delete them, and the header only declares those.
PhysicsScene::~PhysicsScene() = default;

// Picks the first collider that is really in the physics: bodyKey_ is set once a body was created
// and goes back to 0 on removal. Colliders the world refused are passed over.
Collider* PhysicsScene::colliderOf(const SceneObject& object) const {
    for (const auto& c : object.components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->bodyKey_) return col;
    return nullptr;
}

// Bodies and characters share one key space, so one lookup serves both. Null means the component
// has left the scene since the key was handed out, and callers must expect that.
Component* PhysicsScene::componentOfKey(std::uint64_t key) const {
    if (auto it = bodies_.find(key); it != bodies_.end()) return it->second->collider;
    if (auto it = chars_.find(key); it != chars_.end()) return it->second->controller;
    return nullptr;
}

BodyId PhysicsScene::bodyIdOf(const Collider& c) const {
    auto it = bodies_.find(c.id());
    return it == bodies_.end() ? BodyId{} : it->second->body;
}

// Builds the body from the collider and the object's PhysicsBody, if an enabled one exists;
// without it the body is static. A second call for the same collider does nothing.
void PhysicsScene::addCollider(Collider& c) {
    if (bodies_.count(c.id())) return;
    SceneObject& o = c.object();
    BodyDef def;
    // The world takes final sizes, so the object's scale is baked into the shape here.
    def.shape = c.shape().scaled(o.lossyScale());
    def.position = o.position();
    def.rotation = o.rotation();
    def.trigger = c.isTrigger;
    def.friction = c.friction >= 0 ? c.friction : 0;
    def.user = c.id();
    Motion motion = Motion::Static;
    if (PhysicsBody* pb = o.get<PhysicsBody>(); pb && pb->enabled()) {
        motion = pb->isKinematic ? Motion::Kinematic : Motion::Dynamic;
        // Out-of-range settings are replaced instead of losing the collider: a mass of 0 or -3
        // becomes 1, a negative friction 0, and damping is clamped to 0..1.
        def.mass = pb->mass > 0 ? pb->mass : 1;
        def.gravity = pb->useGravity;
        def.linearDamping = std::clamp(pb->drag, 0.0f, 1.0f);
        def.angularDamping = std::clamp(pb->angularDrag, 0.0f, 1.0f);
    }
    def.motion = motion;
    try {
        auto e = std::make_unique<BodyEntry>();
        e->collider = &c;
        // This call can throw, so it comes before the bookkeeping. On a throw no watcher is
        // counted, nothing enters moving_ or bodies_, and bodyKey_ is not set.
        e->body = world_->create(def);
        e->motion = motion;
        e->lastPosition = def.position;
        e->lastRotation = def.rotation;
        e->version = o.transformVersion();
        if (motion == Motion::Static) {
            // Static bodies are not polled in a step; the watch count marks the object as one
            // whose moves matter. Each increment must be paired with a decrement in untrack or
            // clear.
            ++o.watchers_;
        } else {
            e->movingIndex = moving_.size();
            moving_.push_back(e.get());
        }
        bodies_[c.id()] = std::move(e);
        c.bodyKey_ = c.id();
    } catch (const std::invalid_argument& ex) {
        debugLog("collider on " + o.path() + " left out of physics: " + ex.what());
    }
}

void PhysicsScene::removeCollider(Collider& c) {
    auto it = bodies_.find(c.id());
    if (it == bodies_.end()) return;
    // The order matters: untrack still needs the entry, and moving_ holds a raw pointer to it, so
    // the entry may be erased only after it is off that list.
    world_->destroy(it->second->body);
    untrack(*it->second);
    bodies_.erase(it);
    c.bodyKey_ = 0;
}

void PhysicsScene::track(BodyEntry& e, Motion motion) {
    // `e` is listed already (moving or watched); only a change between static and moving matters.
    const bool wasMoving = e.movingIndex != BodyEntry::kNotMoving;
    const bool moving = motion != Motion::Static;
    e.motion = motion;
    // A switch between kinematic and dynamic keeps the entry's place in moving_; the new motion
    // stored above is enough.
    if (wasMoving == moving) return;
    // Leaves the old side first: a static entry gives back its watch, a moving one its slot. The
    // code below then joins the other side.
    untrack(e);
    if (moving) {
        e.movingIndex = moving_.size();
        moving_.push_back(&e);
    } else {
        ++e.collider->object().watchers_;
    }
}

void PhysicsScene::untrack(BodyEntry& e) {
    if (e.movingIndex == BodyEntry::kNotMoving) {
        --e.collider->object().watchers_;
        return;
    }
    // Removes in constant time by moving the last entry into the gap. With [A, B, C] and A
    // leaving, C goes to slot 0, its movingIndex becomes 0 and the list shrinks to [C, B].
    moving_[e.movingIndex] = moving_.back();
    moving_[e.movingIndex]->movingIndex = e.movingIndex;
    moving_.pop_back();
    // Must come last: when `e` is itself the last entry, the lines above write its old index back
    // into it.
    e.movingIndex = BodyEntry::kNotMoving;
}

// Queues the object for the next syncFromObjects. The flag keeps it in the list once, however
// often it moves in between, and the ref lets the sync skip an object destroyed meanwhile.
void PhysicsScene::objectMoved(SceneObject& object) {
    if (object.moveReported_) return;  // listed already, not synced yet
    object.moveReported_ = true;
    movedStatics_.push_back(object.ref());
}

// Components and objects can outlive the entries, so their keys, watch counts and flags are reset
// before the maps are emptied.
void PhysicsScene::clear() {
    for (auto& [_, e] : bodies_) {
        if (e->movingIndex == BodyEntry::kNotMoving) --e->collider->object().watchers_;
        e->collider->bodyKey_ = 0;
    }
    for (auto& [_, e] : chars_) e->controller->characterKey_ = 0;
    for (const ObjectRef& r : movedStatics_)
        if (SceneObject* o = r.get()) o->moveReported_ = false;
    bodies_.clear();
    chars_.clear();
    moving_.clear();
    movedStatics_.clear();
    world_ = std::make_unique<PhysicsWorld>();
}

// Works on the existing body, so its id and pose stay valid. Without an active PhysicsBody the
// motion falls back to static. The world and the tracking lists are touched only when the motion
// really changes.
void PhysicsScene::refreshBody(Collider& c) {
    auto it = bodies_.find(c.id());
    if (it == bodies_.end()) return;
    BodyEntry& e = *it->second;
    Motion motion = Motion::Static;
    if (PhysicsBody* pb = c.object().get<PhysicsBody>(); pb && pb->isActiveAndEnabled()) {
        motion = pb->isKinematic ? Motion::Kinematic : Motion::Dynamic;
        world_->setMass(e.body, pb->mass > 0 ? pb->mass : 1);
        world_->setGravityEnabled(e.body, pb->useGravity);
    }
    if (motion != e.motion) {
        world_->setMotion(e.body, motion);
        track(e, motion);
    }
}

bool PhysicsScene::refuseNonFinite(const Component& c, const char* what, const Vec3& v) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return false;
    // The insert succeeds only the first time for a given component and kind of value, so a bad
    // value fed in every frame logs one line. A bad position and a bad rotation of one component
    // log one line each.
    if (refused_.emplace(c.id(), what).second)
        debugLog(std::string(what) + " of " + c.className() + " on " + c.object().path() + " is not finite (" +
                 std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
                 "): the physics ignores it (fix the value that feeds it)");
    return true;
}

bool PhysicsScene::refuseNonFinite(const Component& c, const char* what, const Quat& q) {
    if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w)) return false;
    // Reuses the vector overload for the logging, so the message shows nan three times and not the
    // quaternion's own values.
    return refuseNonFinite(c, what, Vec3(NAN));
}

void PhysicsScene::syncBody(BodyEntry& e) {
    const SceneObject& o = e.collider->object();
    if (o.transformVersion() == e.version) return;  // not moved since the last sync
    const Vec3 p = o.position();
    const Quat q = o.rotation();
    // Stored before the checks below, so a pose that is refused or barely changed is not examined
    // again until the transform changes once more.
    e.version = o.transformVersion();
    if (refuseNonFinite(*e.collider, "position", p) || refuseNonFinite(*e.collider, "rotation", q)) return;
    // Returns without updating lastPosition, so tiny moves add up: a slow drift is sent once its
    // total passes the threshold.
    if (!moved(p, e.lastPosition, q, e.lastRotation)) return;
    if (e.motion == Motion::Kinematic) world_->moveKinematic(e.body, p, q);
    else
        world_->setPose(e.body, p, q);
    e.lastPosition = p;
    e.lastRotation = q;
}

void PhysicsScene::syncFromObjects() {
    for (BodyEntry* e : moving_) syncBody(*e);
    // Static bodies only when the game moved their objects.
    std::vector<ObjectRef> moved;
    // Swapping empties movedStatics_ at once, so a later report starts a fresh list and does not
    // disturb this loop.
    moved.swap(movedStatics_);
    for (const ObjectRef& r : moved) {
        SceneObject* o = r.get();
        if (!o) continue;
        // Cleared as the object is taken off the list, so its next move can be reported again.
        o->moveReported_ = false;
        for (const auto& c : o->components()) {
            const auto* col = dynamic_cast<const Collider*>(c.get());
            if (!col || !col->bodyKey_) continue;
            auto it = bodies_.find(col->bodyKey_);
            // A body that turned kinematic or dynamic after the report was already handled through
            // moving_ above.
            if (it != bodies_.end() && it->second->motion == Motion::Static) syncBody(*it->second);
        }
    }
    for (auto& [_, cp] : chars_) {
        CharEntry& e = *cp;
        const SceneObject& o = e.controller->object();
        if (o.transformVersion() == e.version) continue;
        const Vec3 p = o.position();
        e.version = o.transformVersion();
        if (refuseNonFinite(*e.controller, "position", p)) continue;
        if (glm::distance(p, e.lastPosition) > 1e-5f) {
            // Only a position is sent; the rotation of the object plays no part for a character.
            world_->setPosition(e.id, p + e.controller->center);
            e.lastPosition = p;
        }
    }
}

void PhysicsScene::syncToObjects() {
    for (BodyEntry* ep : moving_) {
        BodyEntry& e = *ep;
        // Kinematic bodies follow their objects, so only simulated ones are written back.
        if (e.motion != Motion::Dynamic) continue;
        const auto pose = world_->pose(e.body);
        if (!pose) continue;
        SceneObject& o = e.collider->object();
        o.setPosition(pose->position);
        o.setRotation(pose->rotation);
        // Reads the pose back from the object rather than copying the world's, because that is
        // what syncBody will compare. Together with the version this keeps the next step from
        // taking this write for a game move.
        e.lastPosition = o.position();
        e.lastRotation = o.rotation();
        e.version = o.transformVersion();
    }
}

void PhysicsScene::step(float dt) {
    if (bodies_.empty() && chars_.empty()) return;
    syncFromObjects();
    world_->step(dt);
    syncToObjects();
    // Delivered after syncToObjects, so handlers see the objects where the step left them.
    for (const ContactEvent& ev : world_->takeEvents())
        dispatchContact(ev.a, ev.b, ev.kind == ContactEvent::Kind::Begin, ev.trigger, ev.point, ev.normal,
                        ev.relativeSpeed);
}

static void deliver(SceneObject& self, SceneObject& other, Component* otherCollider, bool begin, bool trigger,
                    const Vec3& point, const Vec3& normal, float speed) {
    Contact contact;
    contact.other = other.ref();
    contact.otherCollider = otherCollider;
    contact.point = point;
    contact.normal = normal;
    contact.relativeSpeed = speed;
    toComponents(self, [&](Component& c) {
        if (trigger) begin ? c.onTriggerEnter(contact) : c.onTriggerExit(contact);
        else
            begin ? c.onContactBegin(contact) : c.onContactEnd(contact);
    });
}

void PhysicsScene::dispatchContact(std::uint64_t a, std::uint64_t b, bool begin, bool trigger, const Vec3& point,
                                   const Vec3& normal, float speed) {
    Component* ca = componentOfKey(a);
    Component* cb = componentOfKey(b);
    if (!ca || !cb) return;  // one side was removed during the step
    // Refs are held because the first delivery may destroy either object. Both are resolved again
    // before the second, which is then skipped if one is gone.
    const ObjectRef ra = ca->objectRef(), rb = cb->objectRef();
    if (SceneObject* oa = ra.get(); oa && rb.get()) deliver(*oa, *rb.get(), cb, begin, trigger, point, normal, speed);
    if (SceneObject* ob = rb.get(); ob && ra.get()) deliver(*ob, *ra.get(), ca, begin, trigger, point, -normal, speed);
}

// A direction and length the physics world accepts (it refuses zero directions).
static bool usableRay(const Vec3& direction, float maxDistance) {
    // Refuses directions shorter than about 1e-6. A NaN in the direction or distance fails the
    // comparison and is refused too.
    return glm::dot(direction, direction) >= 1e-12f && maxDistance >= 0;
}

// Turns the default infinite distance into a finite length the ray can be built with; finite
// values pass unchanged.
static float rayLength(float maxDistance) { return std::isfinite(maxDistance) ? maxDistance : 1.0e6f; }

std::optional<RayHit> PhysicsScene::raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const {
    if (!usableRay(direction, maxDistance)) return std::nullopt;
    // With the direction normalised, the hit distance is in world units and does not depend on the
    // length the caller passed.
    const auto h = world_->raycast(origin, glm::normalize(direction), rayLength(maxDistance));
    if (!h) return std::nullopt;
    Component* c = componentOfKey(h->user);  // every body and character is one of ours
    if (!c) return std::nullopt;
    return RayHit{c->objectRef(), c, h->point, h->normal, h->distance};
}

bool PhysicsScene::raycastMayHit(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 const std::function<bool(const SceneObject&)>& wanted) const {
    if (!usableRay(direction, maxDistance)) return false;
    return world_->raycastMayHit(origin, glm::normalize(direction), rayLength(maxDistance), [&](std::uint64_t user) {
        const Component* c = componentOfKey(user);
        const SceneObject* o = c ? c->objectRef().get() : nullptr;
        // A key that no longer resolves to an object counts as not wanted.
        return o && wanted(*o);
    });
}

std::vector<RayHit> PhysicsScene::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance) const {
    std::vector<RayHit> out;
    if (!usableRay(direction, maxDistance)) return out;
    for (const PhysicsRayHit& h : world_->raycastAll(origin, glm::normalize(direction), rayLength(maxDistance))) {
        Component* c = componentOfKey(h.user);
        if (!c) continue;
        out.push_back({c->objectRef(), c, h.point, h.normal, h.distance});
    }
    return out;
}

// Bypasses the world: handlers run at once and no body is touched. With `a` at (0, 2, 0) and `b`
// at the origin, the point is (0, 1, 0), `a` gets normal (0, 1, 0) and `b` gets (0, -1, 0).
void PhysicsScene::simulateContact(SceneObject& a, SceneObject& b, bool begin) {
    const Vec3 point = (a.position() + b.position()) * 0.5f;
    Vec3 n = a.position() - b.position();
    // Objects in the same place give no direction to normalise, so up is used.
    n = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0);
    deliver(a, b, colliderOf(b), begin, false, point, n, 0);
    deliver(b, a, colliderOf(a), begin, false, point, -n, 0);
}

void PhysicsScene::simulateTrigger(SceneObject& a, SceneObject& b) {
    deliver(a, b, colliderOf(b), true, true, a.position(), Vec3(0, 1, 0), 0);
    deliver(b, a, colliderOf(a), true, true, a.position(), Vec3(0, 1, 0), 0);
}

void PhysicsScene::simulateControllerHit(SceneObject& a, SceneObject& b) {
    ControllerHit hit;
    hit.other = b.ref();
    hit.collider = colliderOf(b);
    hit.point = b.position();
    Vec3 d = b.position() - a.position();
    // Approximates the move as heading straight from `a` to `b`, or along +Z when they coincide.
    // The normal is the reverse, pointing out of `b`.
    hit.moveDirection = glm::dot(d, d) > 1e-12f ? glm::normalize(d) : Vec3(0, 0, 1);
    hit.normal = -hit.moveDirection;
    hit.moveLength = 0;
    toComponents(a, [&](Component& c) { c.onControllerHit(hit); });
}

// Derives a capsule that satisfies the limits in CharacterDef::validate, so odd controller
// settings are bent into range where possible.
void PhysicsScene::addCharacter(CharacterController& c) {
    if (chars_.count(c.id())) return;
    CharacterDef def;
    const Vec3 s = c.object().lossyScale();
    // One factor for the whole capsule, taken from the largest axis regardless of sign; the floor
    // keeps a zero scale from collapsing it.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z), 1e-3f});
    def.radius = std::max(0.01f, c.radius * scale);
    def.height = std::max(c.height * scale, def.radius * 2);
    // The step must stay below height - radius. At radius 0.4 and height 1.8 the cap is 1.8 - 0.4
    // - 0.01 = 1.39.
    def.stepOffset = std::clamp(c.stepOffset, 0.0f, std::max(0.0f, def.height - def.radius - 0.01f));
    def.slopeLimit = std::clamp(c.slopeLimit, 0.0f, 89.0f);
    // Half the radius keeps the skin below the radius for tiny capsules: radius 0.01 gives 0.005.
    def.skinWidth = std::min(0.02f, def.radius * 0.5f);
    def.position = c.object().position() + c.center;
    def.user = c.id();
    try {
        auto e = std::make_unique<CharEntry>();
        e->controller = &c;
        e->id = world_->createCharacter(def);
        e->lastPosition = c.object().position();
        e->version = c.object().transformVersion();
        chars_[c.id()] = std::move(e);
        c.characterKey_ = c.id();
    } catch (const std::invalid_argument& ex) {
        debugLog("character controller on " + c.object().path() + " left out of physics: " + ex.what());
    }
}

void PhysicsScene::removeCharacter(CharacterController& c) {
    auto it = chars_.find(c.id());
    if (it == chars_.end()) return;
    world_->destroy(it->second->id);
    chars_.erase(it);
    c.characterKey_ = 0;
}

void PhysicsScene::moveCharacter(CharacterController& c, const Vec3& delta) {
    auto it = chars_.find(c.id());
    if (it == chars_.end()) {
        // Not in the world: moves freely.
        if (!refuseNonFinite(c, "move", delta)) c.object().setPosition(c.object().position() + delta);
        return;
    }
    CharEntry& e = *it->second;
    SceneObject& o = c.object();
    if (refuseNonFinite(c, "move", delta) || refuseNonFinite(c, "position", o.position())) return;
    // The game may have placed the object elsewhere since the last sync; the capsule must be
    // brought there first, or the move would start from the old spot.
    if (glm::distance(o.position(), e.lastPosition) > 1e-5f) world_->setPosition(e.id, o.position() + c.center);
    const MoveResult r = world_->move(e.id, delta);
    if (r.refused) return;
    o.setPosition(r.position - c.center);
    e.lastPosition = o.position();
    // Marks this position as known, so the next step does not send it back as a teleport.
    e.version = o.transformVersion();
    c.grounded_ = r.grounded;
    const ObjectRef self = o.ref();
    for (const CharacterTouch& t : r.touches) {
        Component* other = componentOfKey(t.user);
        // An earlier handler in this loop may have removed the other component or destroyed this
        // object.
        if (!other || !self.get()) continue;
        ControllerHit hit;
        hit.other = other->objectRef();
        hit.collider = other;
        hit.point = t.point;
        hit.normal = t.normal;
        hit.moveDirection = t.moveDirection;
        hit.moveLength = t.moveLength;
        toComponents(*self.get(), [&](Component& comp) { comp.onControllerHit(hit); });
    }
    // Trigger volumes entered and left by this move.
    std::set<std::uint64_t> now(r.triggers.begin(), r.triggers.end());
    const std::set<std::uint64_t> before = e.triggers;
    // Keeps the new set for the next move and compares the two local copies below. With {5, 7}
    // before and {7, 9} now, 9 is entered, 5 is left and 7 stays silent.
    e.triggers = now;
    for (std::uint64_t k : now)
        if (!before.count(k)) dispatchContact(c.id(), k, true, true, o.position(), Vec3(0, 1, 0), 0);
    for (std::uint64_t k : before)
        if (!now.count(k)) dispatchContact(c.id(), k, false, true, o.position(), Vec3(0, 1, 0), 0);
}

}  // namespace hc
