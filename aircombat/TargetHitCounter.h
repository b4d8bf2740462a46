#pragma once
// On every projectile of an air battle (the player's, the enemy fighters' and
// the guns' flak): a hit on one of the fifteen ground targets ("g3", "AA1" ...
// "AA14", by object name) adds 1 to its hit counter in PlayerController before
// the projectile's damage is applied.
#include "platform/core/Component.h"

namespace hc {

class TargetHitCounter : public Component {
public:
    // The projectile's hit message: `other` is the object it reached.
    void OnProjectileHit(ObjectRef other);
};

}  // namespace hc
