/*
 * Spins its object about the world's vertical axis, whatever the object's own tilt.
 */
#include "flow/cashrotate.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/SceneObject.h"

namespace hc {

namespace {
// At 60 frames a second, a full turn takes 3 seconds.
constexpr float kDegreesPerFrame = 2;
}

void cashrotate::onFrame() { object().rotate(Vec3(0, kDegreesPerFrame, 0), Space::World); }

static const Registration<cashrotate> registration("cashrotate", nullptr);

}  // namespace hc
