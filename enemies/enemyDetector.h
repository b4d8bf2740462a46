#pragma once
#include "platform/core/Component.h"

namespace hc {

// Runs the one-button melee duel: the hero's punch, the duel enemy's attacks and hit
// reactions, and the enemy beaten after three hits.
// FIXME: behaviour comes with the melee duel work; only the shared flags exist so far.
class enemyDetector : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The hero's duel punch can land now.
    static inline bool canPunch = true;
    // The duel enemy is busy attacking or reacting; no new attack routine starts while set.
    static inline bool enemyCanAct = false;
    // Hits the current duel enemy has taken (count); 3 beats it.
    static inline int enemyLifeCount = 0;
};

}  // namespace hc
