/*
 * Adds kRise to its object's local height once per frame, whatever the frame's length.
 */
#include "vehicles/DelItSelf.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

void DelItSelf::onFrame() { object().setLocalPosition(object().localPosition() + Vec3(0, kRise, 0)); }

static const Registration<DelItSelf> registration("DelItSelf", [](ClassBuilder<DelItSelf>&) {});

}  // namespace hc
