#pragma once
// The class-level flags of HeroController: the hero's state that the enemies, vehicles, minimap and
// dialogs read or set. HeroController registers them as "HeroController.field" and derives from
// this struct, so HeroController::name and HeroControllerFlags::name are the same flag; a component
// of another folder that reads or writes one includes this header, not the class itself.

namespace hc {

struct HeroControllerFlags {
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
