#pragma once
#include "platform/core/Component.h"

namespace hc {

// The second camera-intro director: flies the camera rig to the hero, starts the intro
// particles once, then hands over the controls.
// FIXME: behaviour comes with the mission director work; only the shared flags exist so far.
class lvlStartlvl2 : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The camera pan toward the hero point is running.
    static inline bool cameramove = false;
    // Latch: the intro particles have been started.
    static inline bool particles = false;
};

}  // namespace hc
