#pragma once
// One weapon of an aircraft: fires copies of its projectile template from
// this object's place, along its nose. A shot fires Burst projectiles at
// once, spread at random by up to Spread degrees; shots come at most one per
// FireRate scaled seconds and none while time stands still. A launcher with
// LockAngle > 0 (a missile rack) gives each projectile, as its Target, the
// nearest object carrying one of TargetTags inside that cone and LockRange.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class WeaponLauncher : public Component {
public:
    std::string WeaponName = "Gun";  // shown on the HUD
    TemplateRef Missile;             // the projectile template
    float FireRate = 0.2f;           // scaled seconds between two shots
    int Burst = 1;                   // projectiles per shot
    float Spread = 0;                // degrees of random spread
    int Ammo = -1;                   // shots left; -1: never runs out
    float LockAngle = 0;             // degrees either side of the nose a target is locked in (0: no lock)
    float LockRange = 800;           // m
    std::vector<std::string> TargetTags = {"Enemy"};
    SoundClip FireSound;

    // Fires one shot if the launcher is ready; false when it did not fire.
    bool Shoot();
    // The target a shot now would lock (null when none or no lock).
    [[nodiscard]] SceneObject* lockedTarget() const;
    // Whether a shot now would fire (ready, ammunition left, time running).
    [[nodiscard]] bool ready() const;
    // The aircraft this launcher belongs to: its root object.
    [[nodiscard]] SceneObject& aircraft() const;

private:
    double lastShot_ = -1e9;  // scaled clock of the last shot
};

}  // namespace hc
