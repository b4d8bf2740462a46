/*
 * Spins its object by speed times the frame's scaled time, so 10 over 0.02 s gives 0.2 degrees.
 */
#include "hero/rotationCam.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace hc {

void rotationCam::onFrame() { object().rotate(Vec3(0, speed * world().time().deltaTime, 0), Space::Self); }

static const Registration<rotationCam> registration("rotationCam", [](ClassBuilder<rotationCam>& c) {
    c.field("speed", &rotationCam::speed);
});

}  // namespace hc
