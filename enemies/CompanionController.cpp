/*
 * Drives an ally that turns to enemies in reach and punches them on the spot. The start fetches
 * its components once; each frame then rebuilds the enemy list and, for those in reach, sets
 * animation flags on both sides and plays the hit sound.
 */
#include "enemies/CompanionController.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hc {

void CompanionController::onStart() {
    isfollow = false;
    CompanionAgent = get<NavAgent>();
    CompanionAnimator = get<Animator>();
}

void CompanionController::onFrame() {
    SceneObject& self = object();
    if (const SceneObject* hero = player.get()) companiondistance = glm::distance(self.position(), hero->position());
    // Rebuilt from the tag every frame, so spawned or destroyed enemies need no bookkeeping. The
    // list holds the tagged enemies out of reach too.
    enemies.clear();
    for (SceneObject* enemy : scene().findAllWithTag("Enemy")) {
        enemies.push_back(enemy->ref());
        const NavAgent* agent = enemy->get<NavAgent>();
        // Reach belongs to the enemy: with a stoppingDistance of 2 it is struck at 2.0 and skipped
        // at 2.1. An enemy without a NavAgent is listed but not struck.
        if (!agent || glm::distance(self.position(), enemy->position()) > agent->stoppingDistance) continue;
        // With several enemies in reach the last one visited decides the final facing, though each
        // gets its own reaction and sound.
        self.lookAt(enemy->position());
        if (Animator* anim = CompanionAnimator.get()) {
            anim->setBool("isPunch", true);
            anim->setBool("isRuning", false);
            anim->setBool("isidle", false);
        }
        if (Animator* enemyAnimator = enemy->get<Animator>()) enemyAnimator->setBool("isReact", true);
        if (SoundSource* sound = enemy->get<SoundSource>()) sound->playOneShot(hitsound);
        debugLog("Print Companion Attacking...");
    }
}

namespace {

void checkCompanion(const CompanionController& c, std::vector<ContentError>& out) {
    using namespace checks;
    if (!c.object().getByName("Animator"))
        problem(c, out, "", "the companion has no Animator (\"isPunch\")", "add one to " + c.object().path());
}

const Registration<CompanionController> registration("CompanionController", [](ClassBuilder<CompanionController>& c) {
    c.field("player", &CompanionController::player, required("the hero"));
    c.field("hitsound", &CompanionController::hitsound);
    c.field("bloodparticles", &CompanionController::bloodparticles);
    c.field("companiondistance", &CompanionController::companiondistance);
    c.field("isfollow", &CompanionController::isfollow);
    c.check(&checkCompanion);
});

}  // namespace
}  // namespace hc
