#include "enemies/EnemyAttackController.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Scene.h"

namespace hc {

void EnemyAttackController::onFrame() {
    const SceneObject* from = raycube.get();
    if (!from) {
        hit.reset();
        return;
    }
    hit = scene().physics().raycast(from->position() + frontoffSets, from->forward(), kReach);
}

namespace {

void checkRay(const EnemyAttackController& a, std::vector<ContentError>& out) {
    checks::require(a, out, "raycube", a.raycube, "the origin and direction of the reach ray");
}

const Registration<EnemyAttackController> registration("EnemyAttackController",
                                                       [](ClassBuilder<EnemyAttackController>& c) {
    c.field("raycube", &EnemyAttackController::raycube);
    c.field("frontoffSets", &EnemyAttackController::frontoffSets);
    c.check(&checkRay);
});

}  // namespace
}  // namespace hc
