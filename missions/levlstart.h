#pragma once
// A camera-intro director: the rig travels its path, jumps to a pose, flies to
// the hero point and spins, then the controls are handed to the player.
#include "missions/CameraIntro.h"

namespace hc {

class levlstart : public CameraIntro {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The camera pan toward the hero point is running.
    static inline bool cameramove = false;

    ObjectRef clone;  // a second object flown with the rig

    void onStart() override;
    void onFrame() override;
    Sequence Intro();
};

}  // namespace hc
