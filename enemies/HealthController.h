#pragma once
#include "platform/core/Component.h"

namespace hc {

// A seven-marker life display with its failure routine; the level fails when its
// damage counter reaches 105.
// FIXME: behaviour comes with the enemy AI and health work; only the shared flags exist so far.
class HealthController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Damage counted on the display; a marker changes every 15 and 105 or more fails the level.
    static inline int lifecounter = 0;
};

}  // namespace hc
