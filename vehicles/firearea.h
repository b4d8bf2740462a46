#pragma once
// The fire-area counter: how many targets tagged "enemy" the kill detector
// has brought down, shown on the fire-area text in the scenes with a fire area.
#include "platform/core/Component.h"
#include "platform/ui/WorldText.h"

namespace hc {

class firearea : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Targets tagged "enemy" hit by the player's shots (count).
    static inline int counter = 0;

    Ref<WorldText> count;  // the 3D text showing the counter

    void onStart() override;
    void onFrame() override;
};

}  // namespace hc
