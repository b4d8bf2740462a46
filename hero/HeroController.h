#pragma once
#include "platform/core/Component.h"

namespace hc {

// The hero's controller: counts the enemies killed towards the scene's target and
// completes the mission, and runs the hero's action buttons, flight and camera changes.
// FIXME: behaviour comes with the hero controller work; only the shared flags exist so far.
class HeroController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // An action animation (punch, kick, eye laser, flight) was just started from a button; the joystick picks no walk/idle animation until it is cleared 1 s later.
    static inline bool aniControl = false;
    // The hero is in free flight; cleared when he touches an object tagged "ground" while flying.
    static inline bool isFlying = false;
    // Enemies killed in the current scene (count), shown in the killed-enemies text.
    static inline int KilledEnemyCount = 0;
    // Where the dummy car is placed when the hero leaves a car; only 4 has an effect, otherwise 0.
    static inline int carcount = 0;
    // Vehicle the hero is in; 0 = on foot (the minimap then centres on the hero).
    static inline int vehicletaken = 0;
    // The mission's destination marker may be shown on the minimap; set true when the hero starts.
    static inline bool ispointing = false;
    // Step of the camera-change button cycle: 0, 1, 2, then back to 0.
    static inline int camchangecount = 0;
};

}  // namespace hc
