#pragma once
// On the hero in the melee duel: turns him smoothly toward the enemy in reach,
// after every other per-frame step (the turn of LookAtTarget).
#include "props/LookAtTarget.h"

namespace hc {

class LookAtTarget2 : public LookAtTarget {
public:
    int level = 0;  // kept for content that sets it; not used
};

}  // namespace hc
