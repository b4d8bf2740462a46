#include "platform/navigation/NavCrowd.h"

#include "platform/core/SlotAllocation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <DetourPathQueue.h>

namespace hc {

namespace {

struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Steering: follow the path with look-ahead, avoid other agents by sampled
// velocities, keep apart. Topology optimisation is left out: paths on city
// meshes are already near straight, and it costs a local search per agent
// every half second. Straightening the path by a raycast is done for a
// quarter of the agents in turn each update (kVisibilityTurns): a tenth of
// the crowd update saved, shortcuts found a few frames later.
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
constexpr std::uint32_t kVisibilityTurns = 4;
constexpr float kCollisionRangeRadii = 8.0f;     // neighbours and walls looked at, in agent radii
constexpr float kPathOptimisationRadii = 30.0f;  // raycast shortcut range, in agent radii
constexpr float kSeparationWeight = 2.0f;

constexpr float kArriveEpsilon = 0.05f;     // arrival threshold for a stopping distance of 0, m
constexpr float kResumeMargin = 0.3f;       // an arrived agent pushed this far past its stop resumes, m
constexpr float kContactGap = 0.5f;         // agents this close (between their rims) touch, m
constexpr float kSharedGoal = 1.0f;         // goals this close count as one, m
constexpr float kReplanDistance = 3.0f;     // target drift (m) after which a fresh path is planned...
constexpr float kReplanFraction = 0.3f;     // ...or this fraction of the agent's distance to it, if larger
constexpr int kReplansPerUpdate = 4;        // such fresh plans started between two updates, at most
constexpr float kRetargetFraction = 0.05f;  // target moves below this fraction of the distance are ignored...
constexpr float kRetargetMin = 0.05f;       // ...or below this many metres
constexpr float kMaxStep = 1.0f / 20.0f;    // longest crowd step, s...
constexpr int kMaxSteps = 5;                // ...and most steps per update
constexpr int kPlansPerUpdate = 4;          // waiting paths planned outright per update
constexpr int kQueryNodes = 2048;           // search node pool: bounds the cost of one such plan
constexpr int kPlanPolys = 250;             // longest planned path, polygons (the crowd keeps 256)
constexpr int kRemainingCorners = 32;
constexpr int kRefinePolys = 256;
constexpr float kRefineRadius = 20.0f;  // m
// Half sizes of the boxes searched, in turn, for the mesh near a destination, m.
constexpr std::array<glm::vec3, 3> kDestinationSearch{{{2, 4, 2}, {10, 10, 10}, {50, 50, 50}}};

enum class Goal { None, Moving, Arrived };

struct Slot {
    std::uint32_t generation = 1;
    bool used = false;
    bool enabled = true;
    int agent = -1;  // index in the library crowd; -1 while disabled
    AgentParams params;
    glm::vec3 parked{0.0f};  // position while disabled
    Goal goal = Goal::None;
    glm::vec3 destination{0.0f};  // as last asked for
    glm::vec3 planned{0.0f};      // destination when the current path was planned
    glm::vec3 goalPoint{0.0f};    // where the path ends (on the mesh)
    dtPolyRef goalRef = 0;
    float held = 0.0f;           // distance from goalPoint at which it stopped (arrived), m
    bool refined = false;        // an unreachable goal was moved to the nearest reachable point
    glm::vec3 narrowedAt{0.0f};  // centre of its wall list when its look was narrowed
};

float distance2D(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }
float distance2D(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
glm::vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

dtCrowdAgentParams libraryParams(const AgentParams& p) {
    dtCrowdAgentParams out{};
    out.radius = p.radius;
    out.height = p.height;
    out.maxAcceleration = p.maxAcceleration;
    out.maxSpeed = p.maxSpeed;
    out.collisionQueryRange = p.radius * kCollisionRangeRadii;
    out.pathOptimizationRange = p.radius * kPathOptimisationRadii;
    out.separationWeight = kSeparationWeight;
    out.updateFlags = kUpdateFlags;
    out.obstacleAvoidanceType = 0;
    out.queryFilterType = 0;
    out.userData = nullptr;
    return out;
}

void zeroVelocity(dtCrowdAgent& ag) {
    for (float* v : {ag.vel, ag.nvel, ag.dvel}) v[0] = v[1] = v[2] = 0.0f;
}

}  // namespace

struct NavCrowd::Impl {
    std::shared_ptr<const NavMesh> mesh;
    float maxAgentRadius = 1.0f;
    int capacity = 0;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    std::unique_ptr<dtNavMeshQuery, CrowdDeleter> query;  // snapping and path edits outside the crowd
    dtQueryFilter filter;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> slotOfAgent;  // by library agent index
    std::size_t live = 0;
    int replanBudget = kReplansPerUpdate;
    std::uint32_t updates = 0;

    [[nodiscard]] std::unique_ptr<dtCrowd, CrowdDeleter> makeCrowd(int agents) const;
    [[nodiscard]] Slot* find(AgentId id);
    [[nodiscard]] dtCrowdAgent* agentOf(const Slot& s) const;
    [[nodiscard]] bool snap(glm::vec3 p, glm::vec3 extents, dtPolyRef& ref, glm::vec3& out) const;
    [[nodiscard]] bool place(Slot& s, glm::vec3 position);
    void unplace(Slot& s);
    void requestPath(Slot& s, glm::vec3 destination, dtPolyRef ref, glm::vec3 point);
    [[nodiscard]] bool adjustPath(Slot& s, dtCrowdAgent& ag, glm::vec3 destination);
    void halt(Slot& s);
    void grow();
    void refineUnreachable(Slot& s, dtCrowdAgent& ag);
    void planWaiting();
    [[nodiscard]] bool planNow(dtCrowdAgent& ag);
    [[nodiscard]] bool blockedByArrived(const Slot& s, const dtCrowdAgent& ag) const;
    void arrive(Slot& s, dtCrowdAgent& ag);
    void resume(Slot& s, dtCrowdAgent& ag, glm::vec3 destination);
    [[nodiscard]] bool planFresh(Slot& s, glm::vec3 destination);
    void checkArrival(Slot& s);
    void lookAround(Slot& s, dtCrowdAgent& ag, bool standing) const;
};

std::unique_ptr<dtCrowd, CrowdDeleter> NavCrowd::Impl::makeCrowd(int agents) const {
    std::unique_ptr<dtCrowd, CrowdDeleter> c(dtAllocCrowd());
    if (!c || !c->init(agents, maxAgentRadius, mesh->detourMesh())) return nullptr;
    // One avoidance set for every agent: few velocity samples (5 directions
    // x 2 rings, a single pass), enough for pedestrians and cheap with a
    // thousand of them.
    dtObstacleAvoidanceParams avoid{};
    avoid.velBias = 0.5f;
    avoid.weightDesVel = 2.0f;
    avoid.weightCurVel = 0.75f;
    avoid.weightSide = 0.75f;
    avoid.weightToi = 2.5f;
    avoid.horizTime = 2.5f;
    avoid.gridSize = 33;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    c->setObstacleAvoidanceParams(0, &avoid);
    dtQueryFilter* f = c->getEditableFilter(0);
    f->setIncludeFlags(filter.getIncludeFlags());
    f->setExcludeFlags(filter.getExcludeFlags());
    return c;
}

Slot* NavCrowd::Impl::find(AgentId id) {
    if (id.generation == 0 || id.slot >= slots.size()) return nullptr;
    Slot& s = slots[id.slot];
    return s.used && s.generation == id.generation ? &s : nullptr;
}

dtCrowdAgent* NavCrowd::Impl::agentOf(const Slot& s) const {
    return s.agent >= 0 ? crowd->getEditableAgent(s.agent) : nullptr;
}

bool NavCrowd::Impl::snap(glm::vec3 p, glm::vec3 extents, dtPolyRef& ref, glm::vec3& out) const {
    ref = 0;
    const dtStatus st = query->findNearestPoly(&p.x, &extents.x, &filter, &ref, &out.x);
    return dtStatusSucceed(st) && ref != 0;
}

bool NavCrowd::Impl::place(Slot& s, glm::vec3 position) {
    const dtCrowdAgentParams ap = libraryParams(s.params);
    int index = crowd->addAgent(&position.x, &ap);
    if (index < 0 && capacity < kMaxCapacity) {
        grow();
        index = crowd->addAgent(&position.x, &ap);
    }
    s.agent = index;
    if (index < 0) return false;
    if (slotOfAgent.size() <= static_cast<std::size_t>(index)) slotOfAgent.resize(static_cast<std::size_t>(index) + 1);
    slotOfAgent[static_cast<std::size_t>(index)] = static_cast<std::uint32_t>(&s - slots.data());
    return true;
}

void NavCrowd::Impl::unplace(Slot& s) {
    if (s.agent >= 0) crowd->removeAgent(s.agent);
    s.agent = -1;
}

void NavCrowd::Impl::requestPath(Slot& s, glm::vec3 destination, dtPolyRef ref, glm::vec3 point) {
    s.goal = Goal::Moving;
    s.destination = destination;
    s.planned = destination;
    s.goalPoint = point;
    s.goalRef = ref;
    s.refined = false;
    if (s.agent >= 0) crowd->requestMoveTarget(s.agent, ref, &point.x);
}

// A partial path ends on the polygon whose entry the search found closest to
// the destination, not at the reachable point nearest to it. Look through
// the polygons reachable around that end for a nearer point and go there.
void NavCrowd::Impl::refineUnreachable(Slot& s, dtCrowdAgent& ag) {
    s.refined = true;
    const float* end = ag.corridor.getTarget();
    const glm::vec3 target{s.destination.x, end[1], s.destination.z};
    float best = distance2D(end, &target.x);
    const float radius = std::min(2.0f * best, kRefineRadius);
    std::array<dtPolyRef, kRefinePolys> polys{};
    int count = 0;
    query->findPolysAroundCircle(ag.corridor.getLastPoly(), end, radius, &filter, polys.data(), nullptr, nullptr,
                                 &count, kRefinePolys);
    dtPolyRef bestRef = 0;
    glm::vec3 bestPoint{0.0f};
    for (int i = 0; i < count; ++i) {
        glm::vec3 p{0.0f};
        if (dtStatusFailed(query->closestPointOnPoly(polys[static_cast<std::size_t>(i)], &target.x, &p.x, nullptr)))
            continue;
        const float d = distance2D(p, target);
        if (d < best - 0.05f) {
            best = d;
            bestRef = polys[static_cast<std::size_t>(i)];
            bestPoint = p;
        }
    }
    if (bestRef == 0) return;
    s.goalPoint = bestPoint;
    s.goalRef = bestRef;
    crowd->requestMoveTarget(s.agent, bestRef, &bestPoint.x);
}

// Moves the end of the agent's current path to `destination` along the mesh
// surface, the cheap way to follow a target that moved a little. False when
// the surface does not lead there (a wall in between): plan anew then.
bool NavCrowd::Impl::adjustPath(Slot& s, dtCrowdAgent& ag, glm::vec3 destination) {
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    glm::vec3 want = destination;
    want.y = ag.corridor.getTarget()[1];
    if (!ag.corridor.moveTargetPosition(&want.x, query.get(), &filter)) return false;
    const float* reached = ag.corridor.getTarget();
    if (distance2D(reached, &want.x) > 0.1f) return false;
    // Keep the crowd's own record of the request in step with the edited path.
    std::copy(reached, reached + 3, ag.targetPos);
    ag.targetRef = ag.corridor.getLastPoly();
    ag.partial = false;  // it ends at the destination now
    s.destination = destination;
    s.goalPoint = toVec(reached);
    s.goalRef = ag.targetRef;
    return true;
}

void NavCrowd::Impl::halt(Slot& s) {
    if (dtCrowdAgent* ag = agentOf(s)) {
        crowd->resetMoveTarget(s.agent);
        zeroVelocity(*ag);
    }
}

// The library crowd has a fixed size: make a bigger one and move every agent
// over with its position, velocity and goal (paths are re-planned).
void NavCrowd::Impl::grow() {
    const int bigger = std::min(capacity * 2, kMaxCapacity);
    auto next = makeCrowd(bigger);
    if (!next) return;
    for (Slot& s : slots) {
        if (!s.used || s.agent < 0) continue;
        const dtCrowdAgent* old = crowd->getAgent(s.agent);
        const dtCrowdAgentParams ap = libraryParams(s.params);
        const int index = next->addAgent(old->npos, &ap);
        dtCrowdAgent* ag = next->getEditableAgent(index);
        std::copy(old->vel, old->vel + 3, ag->vel);
        std::copy(old->nvel, old->nvel + 3, ag->nvel);
        std::copy(old->dvel, old->dvel + 3, ag->dvel);
        if (s.goal == Goal::Moving) next->requestMoveTarget(index, s.goalRef, &s.goalPoint.x);
        s.agent = index;
        if (slotOfAgent.size() <= static_cast<std::size_t>(index))
            slotOfAgent.resize(static_cast<std::size_t>(index) + 1);
        slotOfAgent[static_cast<std::size_t>(index)] = static_cast<std::uint32_t>(&s - slots.data());
    }
    crowd = std::move(next);
    capacity = bigger;
}

// The crowd plans long paths a hundred search steps per update, so a wave of
// new destinations queues up for seconds, the agents meanwhile following a
// short first stretch. Plan a few of the waiting ones outright each update.
void NavCrowd::Impl::planWaiting() {
    int budget = kPlansPerUpdate;
    for (Slot& s : slots) {
        if (budget == 0) return;
        dtCrowdAgent* ag = agentOf(s);
        if (!ag || s.goal != Goal::Moving || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE &&
            ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
            continue;
        --budget;
        static_cast<void>(planNow(*ag));
    }
}

// Plans the whole way from the agent's polygon to its requested target and
// hands the path to the crowd as if its own planner had found it. False
// (agent untouched) when the search fails or runs out of nodes.
bool NavCrowd::Impl::planNow(dtCrowdAgent& ag) {
    const dtPolyRef start = ag.corridor.getFirstPoly();
    if (start == 0 || ag.targetRef == 0) return false;
    std::array<dtPolyRef, kPlanPolys> path{};
    int count = 0;
    const dtStatus st = query->findPath(start, ag.targetRef, ag.npos, ag.targetPos, &filter, path.data(), &count,
                                        kPlanPolys);
    if (dtStatusFailed(st) || dtStatusDetail(st, DT_OUT_OF_NODES) || count == 0) return false;
    const dtPolyRef last = path[static_cast<std::size_t>(count - 1)];
    glm::vec3 end = toVec(ag.targetPos);
    const bool partial = last != ag.targetRef;
    if (partial) query->closestPointOnPoly(last, ag.targetPos, &end.x, nullptr);
    ag.corridor.setCorridor(&end.x, path.data(), count);
    ag.boundary.reset();
    ag.partial = partial;
    ag.targetRef = last;  // the crowd re-plans paths not ending at targetRef; this one is final
    std::copy(&end.x, &end.x + 3, ag.targetPos);
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0.0f;
    return true;
}

// A crowd heading for one goal rings it: an agent that touches one already
// stopped there, and nearer to it, stops as well instead of squeezing in.
bool NavCrowd::Impl::blockedByArrived(const Slot& s, const dtCrowdAgent& ag) const {
    const float* end = ag.corridor.getTarget();
    const float mine = distance2D(ag.npos, end);
    for (int i = 0; i < ag.nneis; ++i) {
        const int index = ag.neis[i].idx;
        const Slot& other = slots[slotOfAgent[static_cast<std::size_t>(index)]];
        if (other.goal != Goal::Arrived || distance2D(&other.goalPoint.x, end) > kSharedGoal) continue;
        const dtCrowdAgent* o = crowd->getAgent(index);
        if (distance2D(ag.npos, o->npos) - ag.params.radius - o->params.radius > kContactGap) continue;
        if (distance2D(o->npos, end) < mine) return true;
    }
    return false;
}

void NavCrowd::Impl::arrive(Slot& s, dtCrowdAgent& ag) {
    const float* end = ag.corridor.getTarget();
    s.goalPoint = toVec(end);
    s.goalRef = ag.corridor.getLastPoly();
    s.held = distance2D(ag.npos, end);
    s.goal = Goal::Arrived;
    halt(s);
}

// Sets an arrived agent walking to `destination` again. A standing agent's
// path is just its own polygon; stretching it to the destination along the
// surface avoids a search when the way is open, as it is round a crowd's goal.
// A standing agent steers nowhere: the library uses its neighbours only to
// push apart those it overlaps, so it looks no further than the widest
// overlap (its radius and the crowd's largest). In a dense crowd that narrow
// look meets a small part of the agents the full one does, and it finds the
// same overlapping neighbours. Moving again, it looks as far as before; a wall
// list gathered while it looked narrowly is gathered again.
void NavCrowd::Impl::lookAround(Slot& s, dtCrowdAgent& ag, bool standing) const {
    const float full = s.params.radius * kCollisionRangeRadii;
    const float range = standing ? std::min(full, s.params.radius + maxAgentRadius) : full;
    if (ag.params.collisionQueryRange == range) return;
    const float* centre = ag.boundary.getCenter();
    if (standing) s.narrowedAt = toVec(centre);
    else if (toVec(centre) != s.narrowedAt)
        ag.boundary.reset();
    ag.params.collisionQueryRange = range;
}

void NavCrowd::Impl::resume(Slot& s, dtCrowdAgent& ag, glm::vec3 destination) {
    s.goal = Goal::Moving;
    lookAround(s, ag, false);
    s.refined = false;
    s.planned = destination;
    std::copy(ag.npos, ag.npos + 3, ag.targetPos);
    ag.targetRef = ag.corridor.getLastPoly();
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.partial = false;
    if (adjustPath(s, ag, destination) || planFresh(s, destination)) return;
    s.goal = Goal::None;  // no mesh near the destination any more
    halt(s);
}

// Snaps `destination` to the mesh and asks the crowd for a path there.
bool NavCrowd::Impl::planFresh(Slot& s, glm::vec3 destination) {
    // The nearest polygon in a box may still be farther than the nearest
    // ground outside it: widen the box until the point found lies within it.
    dtPolyRef ref = 0;
    glm::vec3 point{0.0f};
    for (glm::vec3 extents : kDestinationSearch) {
        dtPolyRef found = 0;
        glm::vec3 at{0.0f};
        if (!snap(destination, extents, found, at)) continue;
        ref = found;
        point = at;
        if (distance2D(at, destination) <= extents.x) break;
    }
    if (ref == 0) return false;
    requestPath(s, destination, ref, point);
    return true;
}

// Stops an agent that came within its stopping distance of the end of its
// path (or ran into the crowd ringing it), and sets one that was pushed away
// from where it stopped walking again.
void NavCrowd::Impl::checkArrival(Slot& s) {
    dtCrowdAgent* ag = agentOf(s);
    if (!ag) return;
    const float stopAt = std::max(s.params.stoppingDistance, kArriveEpsilon);
    if (s.goal == Goal::Moving && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        if (ag->partial && !s.refined) {
            refineUnreachable(s, *ag);
            return;
        }
        const float* end = ag->corridor.getTarget();
        const bool level = std::abs(ag->npos[1] - end[1]) <= s.params.height;
        if (level && (distance2D(ag->npos, end) <= stopAt || blockedByArrived(s, *ag))) arrive(s, *ag);
    } else if (s.goal == Goal::Arrived &&
               distance2D(toVec(ag->npos), s.goalPoint) > std::max(stopAt, s.held) + kResumeMargin) {
        resume(s, *ag, s.destination);
    }
}

NavCrowd::NavCrowd(std::shared_ptr<const NavMesh> mesh, int capacity, float maxAgentRadius)
    : impl_(std::make_unique<Impl>()) {
    if (!mesh) throw std::invalid_argument("NavCrowd: the mesh is null; pass the mesh of a successful NavMesh::build");
    if (capacity < 1 || capacity > kMaxCapacity)
        throw std::invalid_argument("NavCrowd: capacity " + std::to_string(capacity) + " is outside [1, " +
                                    std::to_string(kMaxCapacity) + "]");
    if (!std::isfinite(maxAgentRadius) || maxAgentRadius <= 0.0f)
        throw std::invalid_argument("NavCrowd: maxAgentRadius must be > 0 m");
    impl_->mesh = std::move(mesh);
    impl_->maxAgentRadius = maxAgentRadius;
    impl_->capacity = capacity;
    impl_->query.reset(dtAllocNavMeshQuery());
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh->detourMesh(), kQueryNodes)))
        throw std::runtime_error("NavCrowd: the path query could not be set up (out of memory?)");
    impl_->filter.setIncludeFlags(0xffff);
    impl_->filter.setExcludeFlags(0);
    impl_->crowd = impl_->makeCrowd(capacity);
    if (!impl_->crowd) throw std::runtime_error("NavCrowd: the crowd could not be set up (out of memory?)");
}

NavCrowd::~NavCrowd() = default;

NavAgentResult NavCrowd::add(glm::vec3 position, const AgentParams& params) {
    NavAgentResult result;
    Impl& m = *impl_;
    if (std::string e = params.validate(); !e.empty()) {
        result.error = "NavCrowd::add: " + e;
        return result;
    }
    if (params.radius > m.maxAgentRadius) {
        result.error = "NavCrowd::add: radius " + std::to_string(params.radius) +
                       " m exceeds the crowd's maxAgentRadius " + std::to_string(m.maxAgentRadius) +
                       " m; make the NavCrowd with a larger maxAgentRadius";
        return result;
    }
    dtPolyRef ref = 0;
    glm::vec3 onMesh{0.0f};
    if (!finite(position) || !m.snap(position, NavMesh::kDefaultSearchExtents, ref, onMesh)) {
        result.error = "NavCrowd::add: position (" + std::to_string(position.x) + ", " + std::to_string(position.y) +
                       ", " + std::to_string(position.z) +
                       ") is not within 2 m across / 4 m up or down of the navigation mesh; place the agent on "
                       "walkable ground";
        return result;
    }
    if (m.live >= static_cast<std::size_t>(kMaxCapacity)) {
        result.error = "NavCrowd::add: the crowd is full (" + std::to_string(kMaxCapacity) + " agents); remove some";
        return result;
    }
    const std::uint32_t index = takeSlot(m.slots, m.freeSlots);
    Slot& s = m.slots[index];
    const std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.params = params;
    s.parked = onMesh;
    if (!m.place(s, onMesh)) {
        m.freeSlots.push_back(index);
        result.error = "NavCrowd::add: the crowd could not take another agent; remove some";
        return result;
    }
    s.used = true;
    ++m.live;
    result.id = AgentId{index, generation};
    return result;
}

bool NavCrowd::remove(AgentId id) {
    Slot* s = impl_->find(id);
    if (!s) return false;
    impl_->unplace(*s);
    s->used = false;
    s->generation = nextGeneration(s->generation);
    impl_->freeSlots.push_back(id.slot);
    --impl_->live;
    return true;
}

bool NavCrowd::setParams(AgentId id, const AgentParams& params) {
    Slot* s = impl_->find(id);
    if (!s || !params.validate().empty() || params.radius > impl_->maxAgentRadius) return false;
    s->params = params;
    if (s->agent >= 0) {
        const dtCrowdAgentParams ap = libraryParams(params);
        impl_->crowd->updateAgentParameters(s->agent, &ap);
    }
    return true;
}

bool NavCrowd::setDestination(AgentId id, glm::vec3 destination) {
    Impl& m = *impl_;
    Slot* s = m.find(id);
    if (!s || !finite(destination)) return false;
    dtCrowdAgent* ag = m.agentOf(*s);
    if (ag && s->goal != Goal::None) {
        const float toTarget = distance2D(toVec(ag->npos), destination);
        // A target that barely moved, relative to how far off it is, changes nothing.
        if (glm::distance(destination, s->destination) <= std::max(kRetargetMin, kRetargetFraction * toTarget))
            return true;
        const float drift = glm::distance(destination, s->planned);
        if (s->goal == Goal::Arrived) {
            const float stopAt = std::max(s->params.stoppingDistance, s->held);
            s->destination = destination;
            if (toTarget > stopAt + kResumeMargin && drift > kResumeMargin) m.resume(*s, *ag, destination);
            return true;
        }
        // Once the target has drifted far from where the path was planned
        // to, plan afresh in case a better way opened up. The planner
        // serves a few paths a frame, so only a few agents do so per update.
        const bool drifted = drift > std::max(kReplanDistance, kReplanFraction * toTarget);
        if (!drifted || m.replanBudget <= 0) {
            // An unreachable destination moving about keeps its path to the
            // nearest reachable point; the surface does not lead closer.
            if (s->refined) return true;
            if (m.adjustPath(*s, *ag, destination)) return true;
            // While a path is still being planned, let it finish: asking again
            // would restart it, and a target moved every frame would starve it.
            const unsigned char st = ag->targetState;
            if (st == DT_CROWDAGENT_TARGET_REQUESTING || st == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                st == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
                return true;
        }
        --m.replanBudget;
    }
    return m.planFresh(*s, destination);
}

bool NavCrowd::stop(AgentId id) {
    Slot* s = impl_->find(id);
    if (!s) return false;
    s->goal = Goal::None;
    impl_->halt(*s);
    return true;
}

bool NavCrowd::setEnabled(AgentId id, bool enabled) {
    Impl& m = *impl_;
    Slot* s = m.find(id);
    if (!s) return false;
    if (enabled == s->enabled) return true;
    if (!enabled) {
        if (const dtCrowdAgent* ag = m.agentOf(*s)) s->parked = toVec(ag->npos);
        m.unplace(*s);
        s->enabled = false;
        return true;
    }
    if (!m.place(*s, s->parked)) return false;
    s->enabled = true;
    if (s->goal == Goal::Moving) m.crowd->requestMoveTarget(s->agent, s->goalRef, &s->goalPoint.x);
    return true;
}

bool NavCrowd::teleport(AgentId id, glm::vec3 position) {
    Impl& m = *impl_;
    Slot* s = m.find(id);
    dtPolyRef ref = 0;
    glm::vec3 onMesh{0.0f};
    if (!s || !finite(position) || !m.snap(position, NavMesh::kDefaultSearchExtents, ref, onMesh)) return false;
    s->parked = onMesh;
    if (!s->enabled) return true;
    m.unplace(*s);
    if (!m.place(*s, onMesh)) {
        s->enabled = false;  // cannot happen short of memory: keep the agent, parked
        return false;
    }
    if (s->goal == Goal::Moving) m.crowd->requestMoveTarget(s->agent, s->goalRef, &s->goalPoint.x);
    return true;
}

void NavCrowd::update(float dt) {
    if (!(dt > 0.0f)) return;  // paused, or not a number
    Impl& m = *impl_;
    m.replanBudget = kReplansPerUpdate;
    m.planWaiting();
    const std::uint32_t turn = m.updates++ % kVisibilityTurns;
    for (std::size_t i = 0; i < m.slots.size(); ++i) {
        Slot& s = m.slots[i];
        if (dtCrowdAgent* ag = m.agentOf(s)) {
            // A standing agent (no goal, or arrived) wants no velocity: sampling
            // safe velocities round none costs the most of a crowd step and
            // changes nothing that separation and pushing apart do not.
            if (s.goal != Goal::Moving) {
                ag->params.updateFlags = kUpdateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE;
                m.lookAround(s, *ag, true);
                continue;
            }
            m.lookAround(s, *ag, false);
            const bool optimise = i % kVisibilityTurns == turn;
            ag->params.updateFlags = static_cast<unsigned char>(kUpdateFlags | (optimise ? DT_CROWD_OPTIMIZE_VIS : 0));
        }
    }
    const float steps = std::min(static_cast<float>(kMaxSteps), std::ceil(dt / kMaxStep));
    const float step = std::min(dt / steps, kMaxStep);
    for (int i = 0; i < static_cast<int>(steps); ++i) {
        m.crowd->update(step, nullptr);
        for (Slot& s : m.slots)
            if (s.used) m.checkArrival(s);
    }
}

bool NavCrowd::contains(AgentId id) const { return impl_->find(id) != nullptr; }

std::optional<glm::vec3> NavCrowd::position(AgentId id) const {
    const Slot* s = impl_->find(id);
    if (!s) return std::nullopt;
    if (const dtCrowdAgent* ag = impl_->agentOf(*s)) return toVec(ag->npos);
    return s->parked;
}

std::optional<glm::vec3> NavCrowd::velocity(AgentId id) const {
    const Slot* s = impl_->find(id);
    if (!s) return std::nullopt;
    if (const dtCrowdAgent* ag = impl_->agentOf(*s)) return toVec(ag->vel);
    return glm::vec3{0.0f};
}

std::optional<float> NavCrowd::remainingDistance(AgentId id) const {
    const Slot* s = impl_->find(id);
    if (!s) return std::nullopt;
    if (s->goal == Goal::None) return 0.0f;
    dtCrowdAgent* ag = impl_->agentOf(*s);
    const glm::vec3 from = ag ? toVec(ag->npos) : s->parked;
    if (s->goal == Goal::Arrived || !ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return glm::distance(from, s->goalPoint);
    std::array<float, 3 * kRemainingCorners> corners{};
    std::array<unsigned char, kRemainingCorners> flags{};
    std::array<dtPolyRef, kRemainingCorners> refs{};
    const int n = ag->corridor.findCorners(corners.data(), flags.data(), refs.data(), kRemainingCorners,
                                           impl_->query.get(), &impl_->filter);
    float total = 0.0f;
    glm::vec3 previous = from;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 corner = toVec(&corners[static_cast<std::size_t>(3 * i)]);
        total += glm::distance(previous, corner);
        previous = corner;
    }
    if (n == 0 || !(flags[static_cast<std::size_t>(n - 1)] & DT_STRAIGHTPATH_END))
        total += glm::distance(previous, toVec(ag->corridor.getTarget()));
    return total;
}

bool NavCrowd::hasPath(AgentId id) const {
    const Slot* s = impl_->find(id);
    if (!s || s->goal == Goal::None) return false;
    if (s->goal == Goal::Arrived) return true;
    const dtCrowdAgent* ag = impl_->agentOf(*s);
    if (!ag) return false;
    const unsigned char st = ag->targetState;
    return st == DT_CROWDAGENT_TARGET_VALID || st == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           st == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::hasArrived(AgentId id) const {
    const Slot* s = impl_->find(id);
    return s && s->goal == Goal::Arrived;
}

bool NavCrowd::isEnabled(AgentId id) const {
    const Slot* s = impl_->find(id);
    return s && s->enabled;
}

std::size_t NavCrowd::agentCount() const { return impl_->live; }
int NavCrowd::capacity() const { return impl_->capacity; }
const NavMesh& NavCrowd::mesh() const { return *impl_->mesh; }

}  // namespace hc
