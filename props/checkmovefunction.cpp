/*
 * Registers the class with its one field, so content that sets speed2 still loads.
 */
#include "props/checkmovefunction.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<checkmovefunction> registration("checkmovefunction", [](ClassBuilder<checkmovefunction>& c) {
    c.field("speed2", &checkmovefunction::speed2);
});

}  // namespace hc
