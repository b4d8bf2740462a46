/*
 * Registers the empty component by name, with no fields or checks.
 */
#include "hero/cameraControll.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<cameraControll> registration("cameraControll", nullptr);

}  // namespace hc
