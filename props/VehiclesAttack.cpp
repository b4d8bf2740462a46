/*
 * Registers the class without fields, so content can name it.
 */
#include "props/VehiclesAttack.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<VehiclesAttack> registration("VehiclesAttack", [](ClassBuilder<VehiclesAttack>&) {});

}  // namespace hc
