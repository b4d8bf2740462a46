#pragma once
#include "platform/core/Component.h"

namespace hc {

// The tank gun's beam, fired once for each request from the tank fire button.
// FIXME: behaviour comes with the tank work; only the shared flags exist so far.
class fireController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Request: fire the tank's beam once; cleared 1 s after firing.
    static inline bool isBulletFired = false;
};

}  // namespace hc
