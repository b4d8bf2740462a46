#pragma once
// On the hero in the melee duel: turns him smoothly toward the enemy in reach,
// after every other per-frame step.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class LookAtTarget2 : public Component {
public:
    ObjectRef target;  // what to face; none at first
    float speed = 8;   // turning rate: fraction of the remaining turn per second
    int level = 0;     // kept for content that sets it; not used

    void onAfterFrame() override;
};

}  // namespace hc
