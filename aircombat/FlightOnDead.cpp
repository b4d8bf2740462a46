/*
 * Registers OnDead as an operation with an empty body, so receiving it changes nothing here.
 */
#include "aircombat/FlightOnDead.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

void FlightOnDead::OnDead(ObjectRef) {}

static const Registration<FlightOnDead> registration("FlightOnDead", [](ClassBuilder<FlightOnDead>& c) {
    c.op("OnDead", &FlightOnDead::OnDead);
});

}  // namespace hc
