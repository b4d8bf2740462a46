#pragma once
#include "platform/core/Component.h"

namespace hc {

// The health bar of the melee duel, shrinking every frame while an enemy is hitting the hero.
// FIXME: behaviour comes with the hero health work; only the shared flags exist so far.
class bar2 : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // An enemy is hitting the hero in the duel; the bar shrinks every frame while set, and clears it when empty.
    static inline bool playerHealth = false;
};

}  // namespace hc
