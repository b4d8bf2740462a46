#pragma once
// A bullet or missile in flight: a body moving along its nose. On reaching a
// collider that is not its shooter's (by contact, trigger or the sweep of the
// way it flew during the step, so fast shots cannot pass through thin
// targets) it tells its own object "OnProjectileHit" (the object hit), sends
// "ApplyDamage" (Damage, the shooter) to the object hit and its parents,
// leaves its Explosion there and is removed. A missile with a TurnRate homes
// on its Target.
#include "platform/core/Component.h"

namespace hc {

class Projectile : public Component {
public:
    int Damage = 10;         // hit points taken from what it hits
    float Speed = 200;       // m/s along its nose, added to the shooter's velocity at launch
    float LifeTime = 3;      // scaled seconds before it is removed unspent
    float TurnRate = 0;      // degrees/s it turns towards Target (0: flies straight)
    TemplateRef Explosion;   // left where it hits (may be empty)
    ObjectRef Owner;         // the shooter (set at launch): never hit
    ObjectRef Target;        // what a homing missile chases (set at launch)
    Vec3 launchVelocity{0};  // the shooter's velocity at launch, m/s (set at launch)

    void onStart() override;
    void onPhysicsStep() override;
    void onTriggerEnter(const Contact& contact) override;
    void onContactBegin(const Contact& contact) override;

    // Whether it has hit something (and is on its way out).
    [[nodiscard]] bool spent() const { return spent_; }

private:
    // Hits `other` at `point` unless it is the shooter, another projectile or already spent.
    void hit(SceneObject& other, const Vec3& point);
    void setVelocity(const Vec3& v);

    Vec3 velocity_{0};
    Vec3 last_{0};
    float age_ = 0;
    bool spent_ = false;
};

}  // namespace hc
