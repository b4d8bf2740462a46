#pragma once
#include "platform/core/Component.h"

namespace hc {

// A traffic car on its route; bullet hits on all traffic cars count together, and when
// the traffic can take no more every traffic car explodes.
// FIXME: behaviour comes with the traffic work; only the shared flags exist so far.
class TrafficController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Bullet hits the traffic as a whole may still take (count); 0 or less destroys it.
    static inline int trafficlife = 0;
};

}  // namespace hc
