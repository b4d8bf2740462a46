#pragma once
// On the player's aircraft: holds its target indicator and its
// PlayerController, taken from its own object when it is created.
#include "aircombat/PlayerController.h"
#include "platform/core/Component.h"
#include "platform/flight/FlightIndicator.h"

namespace hc {

class PlayerManager : public Component {
public:
    Ref<FlightIndicator> indicator;
    Ref<PlayerController> player;

    void onCreate() override;
};

}  // namespace hc
