#pragma once
#include "platform/core/Component.h"

namespace hc {

// The hero's health (1 full, 0 empty but alive, below 0 dead) and the failure routines
// for his death, a shot citizen and destroyed traffic.
// FIXME: behaviour comes with the hero health work; only the shared flags exist so far.
class herohealth : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The hero's health is used up and the level is being failed.
    static inline bool lifeEnd = false;
};

}  // namespace hc
