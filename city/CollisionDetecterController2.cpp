/*
 * Makes the class known by name, with null for its description.
 */
#include "city/CollisionDetecterController2.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<CollisionDetecterController2> registration("CollisionDetecterController2", nullptr);

}  // namespace hc
