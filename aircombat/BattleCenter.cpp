/*
 * Registers BattleCenter by name with the class registry, together with its one field, FixedFloor.
 */
#include "aircombat/BattleCenter.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<BattleCenter> registration("BattleCenter", [](ClassBuilder<BattleCenter>& c) {
    c.field("FixedFloor", &BattleCenter::FixedFloor);
});

}  // namespace hc
