/*
 * Moves a camera rig from point to point at constant speed until a ray cast ahead meets a marker
 * object. onStart copies the path's children into Targets; onFrame casts the ray first and calls
 * move() only if the marker was not met. counter and isComplete carry the progress along the path
 * from one frame to the next.
 */
#include "hero/chartercam.h"

#include "hero/rotationCam.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

namespace {
constexpr float kLookAhead = 6;   // units
constexpr float kArrival = 0.1f;  // units
}  // namespace

// Replaces whatever Targets and counter held before, so values set for them in content do not
// survive the start.
void chartercam::onStart() {
    Targets.clear();
    if (const SceneObject* path = pathsGiven.get())
        for (const ObjectRef& point : path->childRefs()) Targets.push_back(point);
    if (Targets.empty()) debugLog("chartercam on " + object().path() + ": pathsGiven has no points; the rig stays put");
    counter = 0;
}

void chartercam::onFrame() {
    SceneObject& self = object();
    const std::optional<RayHit> ahead = scene().physics().raycast(self.position() + frontoffSets, self.forward(),
                                                                  kLookAhead);
    if (ahead) {
        hit = *ahead;
        const SceneObject* seen = ahead->object.get();
        if (seen && seen->name() == "cubeStop") {
            if (rotationCam* spin = self.get<rotationCam>()) spin->setEnabled(true);
            // Switching off happens even when the object has no rotationCam; the rig then simply
            // stops where it is.
            setEnabled(false);
            return;
        }
    }
    move();
}

void chartercam::move() {
    // Covers an empty path as well as a counter outside the list.
    if (counter < 0 || counter >= static_cast<int>(Targets.size())) return;
    const SceneObject* point = Targets[static_cast<std::size_t>(counter)].get();
    if (!point) return;
    SceneObject& self = object();
    const Vec3 goal = point->position();
    self.setPosition(moveTowards(self.position(), goal, speed * world().time().deltaTime));
    // The look target takes the rig's own height, so the camera turns sideways but never tilts
    // towards a higher or lower point. Directly above or below the point no direction is left, and
    // the old facing is kept.
    const Vec3 level(goal.x, self.position().y, goal.z);
    if (glm::length(level - self.position()) > 1e-6f) self.lookAt(level);
    if (glm::length(goal - self.position()) >= kArrival) return;
    // The last point takes two arrivals. With three points, the first arrival at counter 2 only
    // sets isComplete; on the next frame the rig is still within 0.1 units, so the flag is cleared
    // and counter returns to 0.
    if (!isComplete) {
        if (counter == static_cast<int>(Targets.size()) - 1) isComplete = true;
        else
            ++counter;
    } else {
        isComplete = false;
        counter = 0;
    }
}

namespace {

void checkRig(const chartercam& rig, std::vector<ContentError>& out) {
    const SceneObject* path = rig.pathsGiven.get();
    if (path && path->childCount() > 0) return;
    out.push_back(ContentError::about(
        rig, "pathsGiven",
        path ? "the path \"" + path->path() + "\" has no points" : "no pathsGiven (the path of points the rig travels)",
        path ? "give " + path->path() + " one child object per point, in the order they are travelled"
             : "set \"pathsGiven\" to an object whose children are the points"));
}

}  // namespace

static const Registration<chartercam> registration("chartercam", [](ClassBuilder<chartercam>& c) {
    c.field("speed", &chartercam::speed);
    c.field("pathsGiven", &chartercam::pathsGiven);
    c.field("Targets", &chartercam::Targets);
    c.field("counter", &chartercam::counter);
    c.field("isComplete", &chartercam::isComplete);
    c.field("frontoffSets", &chartercam::frontoffSets);
    c.check(&checkRig);
});

}  // namespace hc
