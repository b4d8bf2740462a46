/*
 * Registers the class under its own name, listing the inherited target and speed again beside
 * level.
 */
#include "props/LookAtTarget2.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<LookAtTarget2> registration("LookAtTarget2", [](ClassBuilder<LookAtTarget2>& c) {
    c.field("target", &LookAtTarget2::target);
    c.field("speed", &LookAtTarget2::speed);
    c.field("level", &LookAtTarget2::level);
});

}  // namespace hc
