/*
 * Turns its object part of the way toward the target after each frame, and leaves the rotation
 * alone when there is no target.
 */
#include "enemies/LookAtTarget2.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace hc {

namespace {
constexpr float kMinDistance = 0.001f;  // closer than this, the direction is undefined
}  // namespace

void LookAtTarget2::onAfterFrame() {
    const SceneObject* to = target.get();
    if (!to) return;
    SceneObject& self = object();
    const Vec3 dir = to->position() - self.position();
    if (glm::length(dir) <= kMinDistance) return;
    // At speed 8 a 0.02 s frame gives 0.16, so 16% of the remaining turn is made. The clamp stops
    // a long frame from overshooting: 0.2 s would give 1.6.
    const float t = std::clamp(speed * world().time().deltaTime, 0.0f, 1.0f);
    self.setRotation(glm::slerp(self.rotation(), lookRotation(dir), t));
}

static const Registration<LookAtTarget2> registration("LookAtTarget2", [](ClassBuilder<LookAtTarget2>& c) {
    c.field("target", &LookAtTarget2::target);
    c.field("speed", &LookAtTarget2::speed);
    c.field("level", &LookAtTarget2::level);
});

}  // namespace hc
