#pragma once
// Feeds the seven-marker life display (HealthController) from the hero's
// health (herohealth on the same object): each seventh of health lost uses
// one more marker, and the last goes only when the health is used up (below
// 0), so the display and the health bar always tell the same story. The
// counter only ever rises; its owner resets it when it starts.
#include "platform/core/Component.h"

namespace hc {

class LifeMarkersFeed : public Component {
public:
    // The display's counter for a health of `lifecount` (1 full, below 0 dead): 0 at full health,
    // at most 104 while alive, 105 (the failing value) once dead.
    [[nodiscard]] static int counterFor(float lifecount);

    void onFrame() override;
};

}  // namespace hc
