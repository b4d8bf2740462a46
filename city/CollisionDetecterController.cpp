/*
 * Registers the component by name; the null describer adds no fields.
 */
#include "city/CollisionDetecterController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<CollisionDetecterController> registration("CollisionDetecterController", nullptr);

}  // namespace hc
