/*
 * Turns the object part of the way to its target each frame, so the turn slows as it closes in.
 */
#include "props/LookAtTarget.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace hc {

namespace {
constexpr float kMinDistance = 0.001f;  // closer than this, the direction is undefined
}  // namespace

void LookAtTarget::onAfterFrame() {
    const SceneObject* to = target.get();
    if (!to) return;
    SceneObject& self = object();
    const Vec3 dir = to->position() - self.position();
    if (glm::length(dir) <= kMinDistance) return;
    // At speed 8 a frame of 0.05 s covers 0.4 of the remaining turn; the clamp keeps long frames
    // from overshooting.
    const float t = std::clamp(speed * world().time().deltaTime, 0.0f, 1.0f);
    self.setRotation(glm::slerp(self.rotation(), lookRotation(dir), t));
}

static const Registration<LookAtTarget> registration("LookAtTarget", [](ClassBuilder<LookAtTarget>& c) {
    c.field("target", &LookAtTarget::target);
    c.field("speed", &LookAtTarget::speed);
});

}  // namespace hc
