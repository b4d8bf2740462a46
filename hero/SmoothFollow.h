#pragma once
#include "platform/core/Component.h"

namespace hc {

// The follow camera behind the hero. Each changecam flag is a request: clearing it asks
// the camera to switch, on its next frame, to the target, distance and height of that view.
// FIXME: behaviour comes with the cameras work; only the shared flags exist so far.
class SmoothFollow : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Request: cleared to switch to camera view 1; set true again once switched.
    static inline bool changecam1 = true;
    // Request: cleared to switch to camera view 2; set true again once switched.
    static inline bool changecam2 = true;
    // Request: cleared to switch to camera view 3; stays cleared, holding the camera on that view.
    static inline bool changecam3 = true;
    // Request: cleared to switch to camera view 4; set true again once switched.
    static inline bool changecam4 = true;
    // Request: cleared to switch to camera view 5; set true again once switched.
    static inline bool changecam5 = true;
};

}  // namespace hc
