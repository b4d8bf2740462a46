/*
 * Each frame a duel enemy either walks its route or, when its number matches
 * DetectEnemyNum::enemyTag, writes its distance to the hero into the shared
 * PlayerDetector::distance. enemyDetector reads that value for its reach tests. Within reach the
 * enemy also makes itself the target of the hero's LookAtTarget2, which enemyDetector switches off
 * again once the distance grows.
 */
#include "enemies/PlayerDetector.h"

#include "city/CharterScript.h"
#include "enemies/DetectEnemyNum.h"
#include "enemies/DuelRules.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "props/LookAtTarget.h"
#include "props/LookAtTarget2.h"

namespace hc {

// The value is static and outlives a scene load, so a melee distance left by the previous scene
// must not count as reach here.
void PlayerDetector::onStart() { distance = kOutOfReach; }

void PlayerDetector::onFrame() {
    SceneObject& self = object();
    // A beaten enemy (tagged "Done") plays out its death where it fell: it no
    // longer walks, turns, or reports a distance that would restart the exchange.
    if (self.compareTag("Done")) return;
    LookAtTarget* facing = get<LookAtTarget>();
    // An enemy that is not being faced leaves before the shared distance is written; otherwise the
    // enemy updated last would overwrite the faced one's value.
    if (tag != DetectEnemyNum::enemyTag) {
        if (facing) facing->setEnabled(false);
        if (CharterScript* walker = get<CharterScript>()) walker->setEnabled(true);
        // The current clip is tested first so that the fade is not started anew in every frame of
        // the walk.
        if (ClipPlayer* clips = get<ClipPlayer>(); clips && clips->currentClip() != "walk") clips->crossFade("walk");
        return;
    }
    SceneObject* hero = player.get();
    if (!hero) return;
    distance = glm::distance(hero->position(), self.position());
    if (facing) facing->setEnabled(true);
    if (distance <= duel::kReach)
        if (LookAtTarget2* turning = hero->get<LookAtTarget2>()) {
            turning->target = self.ref();
            turning->setEnabled(true);
        }
}

namespace {

void checkDetector(const PlayerDetector& d, std::vector<ContentError>& out) {
    using namespace checks;
    const SceneObject& self = d.object();
    if (!self.getByName("CharterScript"))
        problem(d, out, "", "the duel enemy has no CharterScript (its route walk)",
                "add a CharterScript with its route");
    if (!self.getByName("LookAtTarget"))
        problem(d, out, "", "the duel enemy has no LookAtTarget (it turns toward the hero)",
                "add a LookAtTarget whose target is the hero");
    if (!self.getByName("ClipPlayer"))
        problem(d, out, "", "the duel enemy has no ClipPlayer (\"walk\", \"idle2\", \"attack1\", \"hit\", \"death\")",
                "add a ClipPlayer with those clips");
    // enemyDetector finds its list entry by subtracting 1 from the number: tag 1 is Enemies[0],
    // while tag 0 would give index -1.
    if (d.tag < 1) problem(d, out, "tag", "the enemy number must be 1 or more", "number the duel enemies 1, 2, 3, ...");
}

const Registration<PlayerDetector> registration("PlayerDetector", [](ClassBuilder<PlayerDetector>& c) {
    c.field("player", &PlayerDetector::player,
            required("the hero whose distance is measured")
                .carrying("LookAtTarget2", "turns the hero toward the enemy in reach"));
    c.field("tag", &PlayerDetector::tag);
    c.flag("distance", &PlayerDetector::distance);
    c.check(&checkDetector);
});

}  // namespace
}  // namespace hc
