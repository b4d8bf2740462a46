/*
 * Fills both references when the component is created, from the components on its own object,
 * replacing whatever the registered fields held before.
 */
#include "aircombat/PlayerManager.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

void PlayerManager::onCreate() {
    indicator = Ref<FlightIndicator>(get<FlightIndicator>());
    player = Ref<PlayerController>(get<PlayerController>());
}

static const Registration<PlayerManager> registration("PlayerManager", [](ClassBuilder<PlayerManager>& c) {
    c.field("indicator", &PlayerManager::indicator);
    c.field("player", &PlayerManager::player);
});

}  // namespace hc
