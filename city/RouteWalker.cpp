/*
 * Moves an object along waypoints and looks for obstacles ahead of it, for derived classes that
 * decide each frame whether to step. onStart() must run first, since it fills `Targets`, which
 * step() indexes with `counter`. The pair `counter` and `isComplete` holds the whole route state
 * between frames. Route problems leave the object standing and go through one shared log latch.
 */
#include "city/RouteWalker.h"

#include <algorithm>

#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

namespace {

// A hit whose object is gone counts as foreign, so lookAhead() can return a hit with a null
// object.
bool isOwn(const SceneObject& self, const RayHit& h) {
    const SceneObject* o = h.object.get();
    return o && (o == &self || o->isDescendantOf(self));
}

}  // namespace

void RouteWalker::onStart() {
    Targets.clear();
    // An unresolved route leaves `Targets` empty; routeUsable() then reports it at the first step.
    if (SceneObject* route = pathsGiven.get())
        for (const ObjectRef& waypoint : route->childRefs()) Targets.push_back(waypoint);
    counter = 0;
}

void RouteWalker::reportRoute(const std::string& problem) {
    // One latch serves every route problem, so only the first one met is logged.
    if (reported_) return;
    reported_ = true;
    debugLog(className() + " on \"" + object().path() + "\": " + problem + "; it stands still");
}

bool RouteWalker::routeUsable() {
    if (pathsGiven.empty()) {
        reportRoute("pathsGiven is empty (fix: set it to the route object whose children are the waypoints)");
        return false;
    }
    if (Targets.empty()) {
        reportRoute("the route has no waypoints (fix: give the route object child objects, one per waypoint)");
        return false;
    }
    return true;
}

void RouteWalker::step(Return way) {
    if (isCollideWithPoliceCar) return;
    if (!routeUsable()) return;
    const int last = static_cast<int>(Targets.size()) - 1;
    // `counter` is also a registered field and may hold any value: 7 on a route of four waypoints
    // becomes 3. The clamp needs last >= 0, which routeUsable() has ensured.
    counter = std::clamp(counter, 0, last);
    SceneObject* waypoint = Targets[static_cast<std::size_t>(counter)].get();
    if (!waypoint) {
        reportRoute("waypoint " + std::to_string(counter) +
                    " of the route is gone (fix: keep route waypoints in the scene)");
        return;
    }
    SceneObject& self = object();
    const Vec3 target = waypoint->position();
    // A negative speed counts as 0 instead of driving away from the waypoint. Speed 3 with a frame
    // time of 0.02 s allows 0.06 units.
    const float maxStep = std::max(0.0f, speed) * world().time().deltaTime;
    self.setPosition(moveTowards(self.position(), target, maxStep));
    const Vec3 here = self.position();
    self.lookAt(Vec3(target.x, here.y, target.z));  // turns about the vertical axis only

    // This distance includes height, unlike the turn above, so a waypoint must also be reached
    // vertically.
    if (glm::distance(here, target) >= kArrival) return;
    // Reaching the last waypoint only sets `isComplete`; the next step, still within kArrival,
    // picks the new target. With three waypoints, ToFirst gives counter 2, 2, 0. Backwards gives
    // 2, 2, 1, then 0 on arriving at 1, where `isComplete` is cleared so that counting up resumes
    // from 0.
    if (!isComplete) {
        if (counter == last) isComplete = true;
        else
            ++counter;
    } else if (way == Return::ToFirst) {
        counter = 0;
        isComplete = false;
    } else {
        // Walking back: the line turns round at the first waypoint. A route of a
        // single waypoint turns round on the spot instead of leaving the route.
        --counter;
        if (counter <= 0) {
            counter = 0;
            isComplete = false;
        }
    }
}

void checkRouteWalker(const RouteWalker& w, std::vector<ContentError>& out) {
    const SceneObject* route = w.pathsGiven.get();
    checks::require(w, out, "pathsGiven", route, "the route object whose children are the waypoints");
    if (route && route->childCount() == 0)
        checks::problem(w, out, "pathsGiven", "the route \"" + route->path() + "\" has no waypoints",
                        "give " + route->path() + " one child object per waypoint, in the order they are walked");
    if (w.speed < 0)
        checks::problem(w, out, "speed", "speed " + std::to_string(w.speed) + " is negative",
                        "write a speed of 0 or more (units per second)");
}

std::optional<RayHit> RouteWalker::lookAhead(float length) const {
    const SceneObject& self = object();
    const Vec3 origin = self.position() + frontoffSets;
    const Vec3 direction = self.forward();
    PhysicsScene& physics = scene().physics();
    std::optional<RayHit> nearest = physics.raycast(origin, direction, length);
    // The full hit list is fetched only when the nearest hit is the follower itself. Stopping at
    // the first foreign entry relies on the list being ordered by distance.
    if (nearest && isOwn(self, *nearest)) {
        // The ray passes through the follower's own body first: look past it.
        nearest.reset();
        for (const RayHit& h : physics.raycastAll(origin, direction, length))
            if (!isOwn(self, h)) {
                nearest = h;
                break;
            }
    }
    if (nearest) nearest->collider = nullptr;  // kept across frames: only the object handle stays valid
    return nearest;
}

}  // namespace hc
