#pragma once
// The class-level flags of CitizensController: the citizens that may still be shot.
// CitizensController registers them as "CitizensController.field" and derives from this struct, so
// CitizensController::name and CitizensControllerFlags::name are the same flag; a component of
// another folder that reads or writes one includes this header, not the class itself.

namespace hc {

struct CitizensControllerFlags {
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Citizens that may still be shot before the level fails; 0 or less fails it (read by
    // the hero's health every frame). 0 at program load; set to 1 by every
    // CitizensController when it starts (so it is 1 from the first frame of a scene with
    // citizens, and keeps the last scene's value in a scene without them); lowered by 1
    // on each contact of a citizen with an object tagged "Bullet".
    static inline int citizenslife = 0;
};

}  // namespace hc
