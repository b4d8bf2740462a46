#pragma once
// The health bar of the melee duel: its own horizontal scale is the health left.
// It shrinks by a fixed step every frame while an enemy is hitting the hero, and
// fails the mission when it is used up.
#include "flow/flags/bar2Flags.h"
#include "platform/core/Component.h"

namespace hc {

class bar2 : public Component, public bar2Flags {
public:
    static constexpr float kFullWidth = 0.73191f;     // horizontal scale of a full bar
    static constexpr float kDrainPerFrame = 0.0003f;  // scale lost per frame of drain, whatever the time scale

    void onStart() override;
    void onFrame() override;  // drains, and fails the mission once the bar is empty

    Sequence lvlfailed();  // opens the failure dialog 0.1 s after the bar emptied and stops time
};

}  // namespace hc
