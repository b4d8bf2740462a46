#pragma once
// The weapons of an aircraft: an ordered list of launchers and one
// class-level choice of which to fire. Launching fires the launcher at index
// CurrentWeapon when the aircraft has that many; otherwise nothing.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class WeaponLauncher;

class WeaponController : public Component {
public:
    // Launchers in order (objects carrying a WeaponLauncher); empty: the
    // launchers under this object, in child order, taken when it starts.
    std::vector<ObjectRef> WeaponLists;

    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Index of the aircraft weapon to launch, chosen by the fire buttons.
    static inline int CurrentWeapon = 0;

    void onStart() override;
    // Fires the weapon at CurrentWeapon, if this aircraft has one there.
    void LaunchWeapon();
    // The launcher at `index`, or null.
    [[nodiscard]] WeaponLauncher* launcher(int index) const;
    // The launcher LaunchWeapon would fire now, or null.
    [[nodiscard]] WeaponLauncher* current() const { return launcher(CurrentWeapon); }
};

}  // namespace hc
