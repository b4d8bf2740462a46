#include "aircombat/TargetHitCounter.h"

#include "aircombat/PlayerController.h"
#include "platform/core/ClassRegistry.h"

namespace hc {

void TargetHitCounter::OnProjectileHit(ObjectRef other) {
    if (const SceneObject* o = other.get()) PlayerController::countHit(scene(), o->name());
}

static const Registration<TargetHitCounter> registration("TargetHitCounter", [](ClassBuilder<TargetHitCounter>& c) {
    c.op("OnProjectileHit", &TargetHitCounter::OnProjectileHit);
});

}  // namespace hc
