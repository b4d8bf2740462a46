/*
 * Adds a yaw step scaled by the frame's delta time, so a full turn takes 20 seconds whatever the
 * frame rate.
 */
#include "flow/rotationexcavator.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

namespace {
constexpr float kDegreesPerSecond = 18;
}

void rotationexcavator::onFrame() {
    object().rotate(Vec3(0, kDegreesPerSecond * world().time().deltaTime, 0), Space::World);
}

static const Registration<rotationexcavator> registration("rotationexcavator", nullptr);

}  // namespace hc
