#pragma once
// The short camera-intro director: the rig jumps to its pose at once, flies to
// the hero point, and after `time` seconds the controls are handed to the player.
#include "missions/CameraIntro.h"

namespace hc {

class lvlStartlvl2 : public CameraIntro {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The camera pan toward the hero point is running.
    static inline bool cameramove = false;
    // Latch: the intro particles have been started.
    static inline bool particles = false;

    float time = 0;  // seconds of the last intro wait

    void onStart() override;
    void onFrame() override;
    Sequence Intro();
};

}  // namespace hc
