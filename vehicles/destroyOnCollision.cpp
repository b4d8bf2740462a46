/*
 * Moves its object toward a point shared by the whole class and destroys it on a contact or
 * trigger, whatever it touched.
 */
#include "vehicles/destroyOnCollision.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace hc {

// The step is capped, so 10 units are covered as 7 and then 3, without overshooting.
void destroyOnCollision::onFrame() { object().setPosition(moveTowards(object().position(), targetPoint, kStep)); }

void destroyOnCollision::onContactBegin(const Contact&) { world().destroy(&object()); }

void destroyOnCollision::onTriggerEnter(const Contact&) { world().destroy(&object()); }

static const Registration<destroyOnCollision> registration("destroyOnCollision",
                                                           [](ClassBuilder<destroyOnCollision>& c) {
                                                               c.flag("targetPoint", &destroyOnCollision::targetPoint);
                                                           });

}  // namespace hc
