#pragma once
// The class-level flags of bar2: the melee duel's drain request. bar2 registers them as
// "bar2.field" and derives from this struct, so bar2::name and bar2Flags::name are the same flag; a
// component of another folder that reads or writes one includes this header, not the class itself.

namespace hc {

struct bar2Flags {
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // An enemy is hitting the hero in the duel; the bar shrinks every frame while set, and clears it when empty.
    static inline bool playerHealth = false;
};

}  // namespace hc
