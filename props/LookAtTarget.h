#pragma once
// Turns its object smoothly toward a target, after every other per-frame step.
// The melee duel switches it on for the enemy the hero faces.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class LookAtTarget : public Component {
public:
    ObjectRef target;  // what to face
    float speed = 8;   // turning rate: fraction of the remaining turn per second

    void onAfterFrame() override;
};

}  // namespace hc
