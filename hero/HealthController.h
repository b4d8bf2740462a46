#pragma once
// A seven-marker life display on the hero's side, driven by the damage counter
// `lifecounter`: a marker turns used every 15, and at 105 the level fails.
#include "platform/core/Component.h"

namespace hc {

class HealthController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Damage counted on the display; a marker changes every 15 and 105 or more fails the level.
    static inline int lifecounter = 0;

    static constexpr int kStep = 15;  // damage per used marker

    // --- set in content
    ObjectRef life1, life2, life3, life4, life5, life6, life7;  // the markers, carrying Renderers
    ObjectRef buttons;                                          // the hero's action buttons, hidden on failure
    ObjectRef joystick;                                         // the movement joystick, hidden on failure
    ObjectRef superman;                                         // the clip-animated hero, who plays "death"
    MaterialName theNewMaterial;                                // the look of a used marker

    void onStart() override;
    void onFrame() override;

    Sequence lvlfailed();  // the hero's death, then the failure dialog 2.2 s later; stops time
};

}  // namespace hc
