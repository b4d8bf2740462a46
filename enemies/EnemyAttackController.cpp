/*
 * Refreshes a stored ray result every frame from a separate ray object and leaves any reaction to
 * the hit to its readers.
 */
#include "enemies/EnemyAttackController.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Scene.h"

namespace hc {

void EnemyAttackController::onFrame() {
    const SceneObject* from = raycube.get();
    if (!from) {
        // Without this, readers would keep seeing the last hit after the ray object had gone.
        hit.reset();
        return;
    }
    hit = scene().physics().raycast(from->position() + frontoffSets, from->forward(), kReach);
}

namespace {

const Registration<EnemyAttackController> registration(
    "EnemyAttackController", [](ClassBuilder<EnemyAttackController>& c) {
        c.field("raycube", &EnemyAttackController::raycube, required("the origin and direction of the reach ray"));
        c.field("frontoffSets", &EnemyAttackController::frontoffSets);
    });

}  // namespace
}  // namespace hc
