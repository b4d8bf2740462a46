/*
 * Places the camera after the frame's movement, in onAfterFrame, so it follows where the aircraft
 * is now. Start and view changes jump straight to the wanted place, while ordinary frames cover
 * part of the distance to it, all through place().
 */
#include "platform/flight/FlightCameraRig.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

SceneObject* FlightCameraRig::target() {
    if (SceneObject* t = Target.get(); t && !t->destroyed()) return t;
    if (SceneObject* t = scene().findWithTag(TargetTag); t && !t->destroyed()) {
        // Remembered, so the tag is searched again only once this target is gone.
        Target = t->ref();
        return t;
    }
    return nullptr;
}

void FlightCameraRig::SwitchCamera() {
    if (Cameras.empty()) return;
    Current = (Current + 1) % static_cast<int>(Cameras.size());
    place(1);  // a cut, not a glide
}

void FlightCameraRig::onStart() { place(1); }

void FlightCameraRig::onAfterFrame() {
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    // The exponential makes the glide independent of frame rate: two short frames close the same
    // share of a gap as one of double length. Follow 8 at 1/60 s closes about 12 percent. Until a
    // target has first been found, it jumps.
    place(placed_ ? 1 - std::exp(-Follow * dt) : 1);
}

void FlightCameraRig::place(float blend) {
    SceneObject* t = target();
    if (!t || Cameras.empty()) return;
    if (Current < 0 || Current >= static_cast<int>(Cameras.size())) Current = 0;
    SceneObject& self = object();
    // The view follows the heading and pitch of the aircraft, not its roll.
    const Vec3 forward = t->forward();
    const Quat frame = lookRotation(forward, Vec3(0, 1, 0));
    const Vec3 wanted = t->position() + frame * Cameras[static_cast<std::size_t>(Current)];
    const Vec3 at = glm::mix(self.position(), wanted, blend);
    self.setPosition(at);
    const Vec3 look = t->position() + forward * LookAhead - at;
    // With the camera almost on the look point there is no direction to face, so the old rotation
    // stays.
    if (glm::dot(look, look) > 1e-6f) self.setRotation(lookRotation(look, Vec3(0, 1, 0)));
    placed_ = true;
}

static const Registration<FlightCameraRig> registration("FlightCameraRig", [](ClassBuilder<FlightCameraRig>& c) {
    c.field("Target", &FlightCameraRig::Target);
    c.field("TargetTag", &FlightCameraRig::TargetTag);
    c.field("Cameras", &FlightCameraRig::Cameras);
    c.field("LookAhead", &FlightCameraRig::LookAhead);
    c.field("Follow", &FlightCameraRig::Follow);
    c.field("Current", &FlightCameraRig::Current);
    c.op("SwitchCamera", &FlightCameraRig::SwitchCamera);
});

}  // namespace hc
