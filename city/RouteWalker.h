#pragma once
// What the two route followers (CharterScript, charterscript2) share: the
// route read from the children of a route object, one straight-line step per
// frame toward the waypoint being approached, and a look-ahead ray.
//
// A route follower that is switched off stands still and keeps `counter`;
// switched on again it walks on toward the waypoint it was heading for.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class RouteWalker : public Component {
public:
    float speed = 0;                      // units per second along the route (content)
    ObjectRef pathsGiven;                 // the route object: its children, in order, are the waypoints
    std::vector<ObjectRef> Targets;       // the waypoints, gathered from `pathsGiven` at start
    int counter = 0;                      // index into Targets of the waypoint being approached
    bool isComplete = false;              // the last waypoint has been reached; walking back
    Vec3 frontoffSets{0, 0, 0};           // look-ahead ray origin, offset from the position in world axes
    bool isCollideWithPoliceCar = false;  // while true the follower does not move (content only)
    std::optional<RayHit> hit;            // last look-ahead result (its collider pointer is not kept)

    void onStart() override;

    // Distance below which a waypoint counts as reached, in units.
    static constexpr float kArrival = 0.1f;

protected:
    // How the route continues once its last waypoint has been reached.
    enum class Return {
        ToFirst,    // straight back to waypoint 0: a closed loop
        Backwards,  // through the waypoints in reverse: a back-and-forth line
    };
    // One frame's move toward waypoint `counter` and the arrival bookkeeping.
    void step(Return way);
    // The nearest collider within `length` along the forward direction from
    // (position + frontoffSets), leaving out this object's own colliders. The
    // hit's collider pointer is cleared: use its object handle.
    [[nodiscard]] std::optional<RayHit> lookAhead(float length) const;
    // False (and logged once) when the route cannot be walked.
    [[nodiscard]] bool routeUsable();

private:
    void reportRoute(const std::string& problem);
    bool reported_ = false;
};

// The content check of a route follower: a route object with at least one waypoint.
void checkRouteWalker(const RouteWalker& w, std::vector<ContentError>& out);

// Registers the fields every route follower shows to content and scenarios,
// and its content check.
template <class T>
void describeRouteWalker(ClassBuilder<T>& c) {
    c.check([](const T& w, std::vector<ContentError>& out) { checkRouteWalker(w, out); });
    c.field("speed", &RouteWalker::speed);
    c.field("pathsGiven", &RouteWalker::pathsGiven);
    c.field("Targets", &RouteWalker::Targets);
    c.field("counter", &RouteWalker::counter);
    c.field("isComplete", &RouteWalker::isComplete);
    c.field("frontoffSets", &RouteWalker::frontoffSets);
    c.field("isCollideWithPoliceCar", &RouteWalker::isCollideWithPoliceCar);
}

}  // namespace hc
