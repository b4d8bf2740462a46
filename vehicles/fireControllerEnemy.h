#pragma once
// An enemy gunner that shoots on the rhythm of its attack animation: while the
// animator flag "isAttack1" is on, each time the attack loop passes 95 % (and
// the game is not paused) a shot effect is made at the muzzle for 1 s.
#include "platform/core/Component.h"

namespace hc {

class fireControllerEnemy : public Component {
public:
    static constexpr float kFireAt = 0.95f;  // position within the attack loop
    static constexpr float kEffectSeconds = 1;

    bool isBulletFired = false;  // a shot is in progress
    TemplateRef chunks;          // the shot effect template
    ObjectRef chunksclone;       // the last shot effect made
    ObjectRef bulletPos;         // where shots are made
    int fireRate = 0;            // seconds a shot stays in progress (0 from start: one frame)

    void onStart() override;
    void onFrame() override;
    Sequence Shoot();
};

}  // namespace hc
