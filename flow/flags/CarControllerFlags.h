#pragma once
// The class-level flags of CarController: the stage of a car mission. CarController registers them
// as "CarController.field" and derives from this struct, so CarController::name and
// CarControllerFlags::name are the same flag; a component of another folder that reads or writes
// one includes this header, not the class itself.

namespace hc {

struct CarControllerFlags {
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Stage reached in a car mission: 0 none, then 1, 2 or 3 as destinations are reached.
    static inline int destinationcount = 0;
};

}  // namespace hc
