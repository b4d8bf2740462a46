#include "flow/rotationexcavator.h"

#include "platform/ClassRegistry.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace hc {

namespace {
constexpr float kDegreesPerSecond = 18;
}

void rotationexcavator::onFrame() {
    object().rotate(Vec3(0, kDegreesPerSecond * world().time().deltaTime, 0), Space::World);
}

static const Registration<rotationexcavator> registration("rotationexcavator", nullptr);

}  // namespace hc
