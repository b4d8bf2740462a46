/*
 * Turns a projectile's hit message into a count kept by PlayerController, found through the struck
 * object's name.
 */
#include "aircombat/TargetHitCounter.h"

#include "aircombat/PlayerController.h"
#include "platform/core/ClassRegistry.h"

namespace hc {

void TargetHitCounter::OnProjectileHit(ObjectRef other) {
    // Either lookup may give null, and such a hit counts nothing.
    if (const SceneObject* o = other.get())
        if (int* hits = PlayerController::hitCounter(o->name())) ++*hits;
}

static const Registration<TargetHitCounter> registration("TargetHitCounter", [](ClassBuilder<TargetHitCounter>& c) {
    c.op("OnProjectileHit", &TargetHitCounter::OnProjectileHit);
});

}  // namespace hc
