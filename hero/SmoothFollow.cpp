/*
 * Moves the camera behind its target after the frame's other steps. View requests are taken first,
 * so a switch shows in the same step, and the follow then eases yaw and height towards the
 * target's while the horizontal distance is kept exactly. The request flags are raised when idle
 * and lowered to ask for a view.
 */
#include "hero/SmoothFollow.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace hc {

namespace {

// The views the requests stand for.
constexpr float kCloseDistance = 1.8f, kCloseHeight = 1.0f;
constexpr float kTankDistance = 4.05f, kTankHeight = 1.87f;

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Linear interpolation of an angle in degrees, the shorter way round.
float lerpAngle(float from, float to, float t) { return from + wrapAngle(to - from) * clamp01(t); }

}  // namespace

// Raised means no request is pending, so one made before this runs is dropped.
void SmoothFollow::onStart() { changecam1 = changecam2 = changecam3 = changecam4 = changecam5 = true; }

void SmoothFollow::changetar() { target = target2; }
void SmoothFollow::changetar2() { target = target3; }
void SmoothFollow::changetar3() { target = target4; }

// The tests run in order and a later one overrides an earlier: with changecam2 and changecam4 both
// lowered, the camera ends on tankview1 and both are raised again. While changecam3 stays lowered
// it sets its view again on each step.
void SmoothFollow::takeRequests() {
    auto view = [this](const ObjectRef& to, float d, float h) {
        target = to;
        distance = d;
        height = h;
    };
    if (!changecam1) {
        view(target2, kCloseDistance, kCloseHeight);
        changecam1 = true;
    }
    if (!changecam2) {
        view(target3, kCloseDistance, kCloseHeight);
        changecam2 = true;
    }
    if (!changecam3) view(target2, kCloseDistance, kCloseHeight);  // held: stays cleared
    if (!changecam4) {
        view(tankview1, kTankDistance, kTankHeight);
        changecam4 = true;
    }
    if (!changecam5) {
        view(tankview2, kTankDistance, kTankHeight);
        changecam5 = true;
    }
}

void SmoothFollow::follow(const SceneObject& on) {
    const float dt = world().time().deltaTime;
    const Vec3 goal = on.position();
    const float wantedYaw = on.eulerAngles().y;
    const float wantedHeight = goal.y + height;
    SceneObject& self = object();
    // With a factor of 3 and a 0.02 s frame, 6% of the remaining angle is turned. The clamp makes
    // a frame longer than a third of a second land on the wanted yaw instead of swinging past it.
    const float yaw = lerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float camHeight = glm::mix(self.position().y, wantedHeight, clamp01(heightDamping * dt));
    // Only yaw turns the offset, so a target that pitches or rolls does not swing the camera.
    Vec3 p = goal - quatFromEuler(Vec3(0, yaw, 0)) * Vec3(0, 0, 1) * distance;
    p.y = camHeight;
    self.setPosition(p);
    // Aims from the new position, so it has to come after the move.
    self.lookAt(goal);
}

void SmoothFollow::onAfterFrame() {
    // Without a current target the requests are not read; their flags stay lowered until a target
    // is set.
    if (!target.get()) return;
    takeRequests();
    // A request may name a view whose object is not set: the camera then waits.
    if (const SceneObject* on = target.get()) follow(*on);
}

static const Registration<SmoothFollow> registration("SmoothFollow", [](ClassBuilder<SmoothFollow>& c) {
    c.field("target", &SmoothFollow::target);
    c.field("target2", &SmoothFollow::target2);
    c.field("target3", &SmoothFollow::target3);
    c.field("target4", &SmoothFollow::target4);
    c.field("tankview1", &SmoothFollow::tankview1);
    c.field("tankview2", &SmoothFollow::tankview2);
    c.field("distance", &SmoothFollow::distance);
    c.field("height", &SmoothFollow::height);
    c.field("rotationDamping", &SmoothFollow::rotationDamping);
    c.field("heightDamping", &SmoothFollow::heightDamping);
    c.op("changetar", &SmoothFollow::changetar);
    c.op("changetar2", &SmoothFollow::changetar2);
    c.op("changetar3", &SmoothFollow::changetar3);
    c.flag("changecam1", &SmoothFollow::changecam1);
    c.flag("changecam2", &SmoothFollow::changecam2);
    c.flag("changecam3", &SmoothFollow::changecam3);
    c.flag("changecam4", &SmoothFollow::changecam4);
    c.flag("changecam5", &SmoothFollow::changecam5);
});

}  // namespace hc
