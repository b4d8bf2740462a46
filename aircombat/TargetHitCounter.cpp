#include "aircombat/TargetHitCounter.h"

#include "aircombat/PlayerController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"

namespace hc {

void TargetHitCounter::OnProjectileHit(ObjectRef other) {
    if (const SceneObject* o = other.get()) PlayerController::countHit(scene(), o->name());
}

static const Registration<TargetHitCounter> registration("TargetHitCounter", [](ClassBuilder<TargetHitCounter>& c) {
    c.op("OnProjectileHit", &TargetHitCounter::OnProjectileHit);
    // Every round of a battle, whoever fires it, counts its hits on the ground targets.
    c.besideEvery("Projectile", "a hit on a ground target is counted before the round's damage",
                  {"in an air battle", checks::inScenesWithAny({"PlayerController"}).holds});
});

}  // namespace hc
