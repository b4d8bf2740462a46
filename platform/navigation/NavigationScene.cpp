/*
 * Moves a scene's agents, either through a crowd on the navigation mesh or, when there is no
 * crowd, in a straight line. Agents enter a raw pointer list when enabled and leave it when
 * destroyed, and the first update that has agents triggers the build. With a crowd, an update
 * first passes game-side changes in (moved objects, stops, new destinations), then steps the
 * crowd, then copies positions and velocities back to the objects. An agent can be listed without
 * being registered in the crowd.
 */
#include "platform/navigation/NavigationScene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"

namespace hc {

namespace {

AgentId idOf(const NavAgent& a, std::uint32_t slot, std::uint32_t gen) {
    AgentId id;
    id.slot = slot;
    id.generation = gen;
    return id;
}

// Forces component values into the ranges AgentParams documents: a negative speed becomes 0, a
// radius of 3 becomes 1. The upper radius bound matches the 1.0f given to NavCrowd in build(), so
// change both together.
AgentParams paramsOf(const NavAgent& a) {
    AgentParams p;
    p.maxSpeed = std::max(0.0f, a.speed);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.radius = std::clamp(a.radius, 0.05f, 1.0f);
    p.height = std::max(0.1f, a.height);
    p.stoppingDistance = std::max(0.0f, a.stoppingDistance);
    return p;
}

// Turns the object about Y towards its direction of travel by at most angularSpeed * dt degrees,
// keeping pitch and roll. Yaw 0 faces +Z, so a velocity of (1, 0, 0) gives a target of 90. Below 1
// mm/s of horizontal speed the heading is left alone, because the direction would be mostly noise.
void faceMotion(NavAgent& a, const Vec3& velocity, float dt) {
    Vec3 flat(velocity.x, 0, velocity.z);
    if (glm::dot(flat, flat) < 1e-6f) return;
    SceneObject& o = a.object();
    const float target = std::atan2(flat.x, flat.z) * kRadToDeg;
    const Vec3 e = o.eulerAngles();
    o.setEulerAngles({e.x, moveTowardsAngle(e.y, target, a.angularSpeed * dt), e.z});
}

}  // namespace

NavigationScene::NavigationScene(Scene& scene) : scene_(scene) {}
NavigationScene::~NavigationScene() = default;

void NavigationScene::build() {
    // Set before any early return, so that a scene without marked geometry, or one whose build
    // failed, is not built again on every update.
    built_ = true;
    NavGeometry geo;
    for (BoxCollider* b : scene_.findAll<BoxCollider>()) {
        if (b->navigation.empty() || b->isTrigger) continue;
        const SceneObject* o = &b->object();
        const Vec3 s = o->lossyScale();
        // The absolute value keeps the extents non-negative under a mirrored scale: size 4 at
        // scale -0.5 gives a half extent of 1.
        const Vec3 half = glm::abs(b->size * s) * 0.5f;
        geo.addBox(o->transformPoint(b->center), half, o->rotation(), b->navigation == "walkable");
    }
    if (geo.empty()) return;
    NavBuildResult r = NavMesh::build(geo);
    if (!r.ok()) {
        debugLog("navigation mesh of scene " + scene_.name() + " not built: " + r.error);
        return;
    }
    mesh_ = r.mesh;
    crowd_ = std::make_unique<NavCrowd>(mesh_, 1024, 1.0f);
    for (NavAgent* a : agents_) {
        // Handles from an earlier crowd mean nothing to the new one, so each agent is added
        // afresh. The agents are already listed, so addAgent does not grow the vector during this
        // loop.
        a->registered_ = false;
        addAgent(*a);
    }
}

void NavigationScene::ensureBuilt() {
    if (!built_) build();
}

// Can be called repeatedly: listing and registration each happen once. Without a crowd the agent
// is only listed, and build() registers it later. An agent the crowd refuses stays listed but
// unregistered, and update() skips it while a crowd exists.
void NavigationScene::addAgent(NavAgent& a) {
    if (!a.listed_) {
        a.listed_ = true;
        agents_.push_back(&a);
    }
    a.lastPosition_ = a.object().position();
    if (!crowd_ || a.registered_) return;
    NavAgentResult r = crowd_->add(a.object().position(), paramsOf(a));
    if (!r.ok()) {
        debugLog("agent on " + a.object().path() + " not on the navigation mesh: " + r.error);
        return;
    }
    a.registered_ = true;
    a.slot_ = r.id.slot;
    a.generation_ = r.id.generation;
    // A new crowd agent has no target yet, so a destination set earlier is sent again on the next
    // update.
    a.destinationDirty_ = a.hasDestination_;
}

void NavigationScene::removeAgent(NavAgent& a) {
    if (a.listed_) agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
    a.listed_ = false;
    if (crowd_ && a.registered_) crowd_->remove(idOf(a, a.slot_, a.generation_));
    a.registered_ = false;
}

void NavigationScene::clear() {
    // The flags must be reset along with the list, so that a later removeAgent from a component's
    // onDestroy finds nothing to undo.
    for (NavAgent* a : agents_) {
        a->listed_ = false;
        a->registered_ = false;
    }
    agents_.clear();
    crowd_.reset();
    mesh_.reset();
    built_ = true;  // nothing to build any more
}

// Walks in the XZ plane and keeps the object's height. The last step is cut to end at the stopping
// distance: at 0.6 m with a stoppingDistance of 0.5, speed 3.5 and dt 0.1, the step is 0.1 m
// rather than 0.35.
void NavigationScene::moveStraight(NavAgent& a, float dt) {
    SceneObject& o = a.object();
    if (!a.hasDestination_ || a.isStopped) {
        a.velocity_ = Vec3(0);
        return;
    }
    const Vec3 p = o.position();
    Vec3 to = a.destination_ - p;
    to.y = 0;
    const float dist = glm::length(to);
    if (dist <= a.stoppingDistance) {
        a.velocity_ = Vec3(0);
        return;
    }
    const float step = std::min(a.speed * dt, dist - a.stoppingDistance);
    a.velocity_ = to / dist * a.speed;
    o.setPosition(p + to / dist * step);
    faceMotion(a, a.velocity_, dt);
}

void NavigationScene::update(float dt) {
    if (agents_.empty()) return;
    ensureBuilt();
    if (dt <= 0) return;
    if (!crowd_) {
        for (std::size_t i = 0; i < agents_.size(); ++i)
            if (agents_[i]->isActiveAndEnabled()) moveStraight(*agents_[i], dt);
        return;
    }
    for (NavAgent* a : agents_) {
        if (!a->registered_) continue;
        const AgentId id = idOf(*a, a->slot_, a->generation_);
        const Vec3 p = a->object().position();
        if (glm::distance(p, a->lastPosition_) > 1e-4f) crowd_->teleport(id, p);  // the game moved it
        crowd_->setEnabled(id, a->isActiveAndEnabled() && !a->isStopped);
        if (a->destinationDirty_) {
            crowd_->setDestination(id, a->destination_);
            a->destinationDirty_ = false;
        }
    }
    crowd_->update(dt);
    for (NavAgent* a : agents_) {
        if (!a->registered_ || !a->isActiveAndEnabled()) continue;
        const AgentId id = idOf(*a, a->slot_, a->generation_);
        if (auto pos = crowd_->position(id)) a->object().setPosition(*pos);
        a->velocity_ = crowd_->velocity(id).value_or(Vec3(0));
        faceMotion(*a, a->velocity_, dt);
        // Read back after the crowd's own move, so that the next update sees a difference only if
        // something else moved the object, and teleports only then.
        a->lastPosition_ = a->object().position();
    }
}

// --- NavAgent -------------------------------------------------------------

void NavAgent::setDestination(const Vec3& target) {
    // Only recorded here; the crowd receives it in the next update, so of several calls in one
    // frame the last one counts.
    destination_ = target;
    hasDestination_ = true;
    destinationDirty_ = true;
}

// Straight horizontal distance, not the length of the path around obstacles. It is also 0 when no
// destination was ever set.
float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    Vec3 d = destination_ - object().position();
    d.y = 0;
    return glm::length(d);
}

void NavAgent::applyParams() {
    // Re-adding picks up the new parameters.
    if (!isActiveAndEnabled()) return;
    scene().navigation().removeAgent(*this);
    scene().navigation().addAgent(*this);
}

void NavAgent::onEnable() { scene().navigation().addAgent(*this); }
void NavAgent::onDisable() {}  // stands still: the crowd disables it on the next update
// The scene keeps raw pointers, so the agent must leave the list before it is destroyed.
void NavAgent::onDestroy() { scene().navigation().removeAgent(*this); }

static const Registration<NavAgent> registration("NavAgent", [](ClassBuilder<NavAgent>& c) {
    c.field("speed", &NavAgent::speed);
    c.field("acceleration", &NavAgent::acceleration);
    c.field("angularSpeed", &NavAgent::angularSpeed);
    c.field("radius", &NavAgent::radius);
    c.field("height", &NavAgent::height);
    c.field("stoppingDistance", &NavAgent::stoppingDistance);
    c.field("isStopped", &NavAgent::isStopped);
    c.op("setDestination", &NavAgent::setDestination);
    c.op("stop", &NavAgent::stop);
    c.op("resume", &NavAgent::resume);
});

}  // namespace hc
