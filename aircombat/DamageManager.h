#pragma once
// Hit points of an aircraft or a destructible target. Damage arrives as the
// "ApplyDamage" message of the projectiles (an amount and the shooter); below
// half of the starting hit points the fire plays; at 0 or less the object
// tells itself "OnDead" (the shooter), leaves its wreck or explosion and is
// removed.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Particles.h"
#include "platform/ui/WorldText.h"

namespace hc {

class DamageManager : public Component {
public:
    std::vector<SoundClip> HitSound;  // one is played at random on each hit
    TemplateRef Effect;               // wreck or explosion left on death
    int HP = 100;                     // hit points
    Ref<WorldText> health;            // shows HP
    int HPmax = 0;                    // HP at start
    Ref<Particles> OnFireParticle;    // fire shown below half health

    void onStart() override;
    void onFrame() override;
    // Takes `amount` hit points; `owner` is the object that caused the hit (may be none).
    void ApplyDamage(int amount, ObjectRef owner);
    // The death after the last hit: the effect copy, then the object's removal.
    void Dead();

    // Whether the last hit has been taken (a dead object ignores later hits).
    [[nodiscard]] bool dead() const { return dead_; }

private:
    bool dead_ = false;
};

}  // namespace hc
