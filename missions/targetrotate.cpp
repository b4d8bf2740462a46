/*
 * Turns its object by a fixed yaw per physics step; with 0.02 s steps that makes 25 degrees a
 * second.
 */
#include "missions/targetrotate.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

namespace {
constexpr float kDegreesPerStep = 0.5f;
}  // namespace

void targetrotate::onPhysicsStep() { object().rotate(Vec3(0, kDegreesPerStep, 0), Space::Self); }

namespace {
const Registration<targetrotate> registration("targetrotate", nullptr);
}  // namespace

}  // namespace hc
