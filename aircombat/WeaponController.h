#pragma once
#include "platform/core/Component.h"

namespace hc {

// The aircraft's weapon controller: launches the weapon chosen by the fire buttons.
// FIXME: behaviour comes with the air combat rules work; only the shared flags exist so far.
class WeaponController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Index (0 to 3) of the aircraft weapon to launch, chosen by the fire buttons.
    static inline int CurrentWeapon = 0;
};

}  // namespace hc
