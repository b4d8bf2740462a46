/*
 * Looks a short way ahead of the hero each frame and reacts to the first object that is not part
 * of him. A hit on something other than an enemy clears a health flag. In a duel scene, an enemy
 * with a PlayerDetector becomes the numbered opponent and stops walking. The results go into
 * static flags, which other components can read.
 */
#include "enemies/DetectEnemyNum.h"

#include "city/CharterScript.h"
#include "enemies/DuelRules.h"
#include "enemies/PlayerDetector.h"
#include "enemies/enemyDetector.h"
#include "flow/SceneTraits.h"
#include "flow/flags/bar2Flags.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

void DetectEnemyNum::onStart() {
    // Static values outlive a scene, so each start selects opponent 1 and arms the latch again.
    enemyTag = 1;
    enemyTag2 = 1;
    anicontroller = true;
}

void DetectEnemyNum::onFrame() {
    SceneObject& self = object();
    const Vec3 origin = self.position() + frontoffSets;
    hit.reset();
    // The hero's own colliders (body, limbs) are not what he sees ahead.
    for (RayHit& h : scene().physics().raycastAll(origin, self.forward(), kReach)) {
        // The loop stops at the first foreign hit, so the order in which raycastAll returns its
        // hits decides what counts as ahead.
        const SceneObject* o = h.object.get();
        if (o && o != &self && !o->isDescendantOf(self)) {
            hit = std::move(h);
            break;
        }
    }
    if (!hit) return;
    SceneObject* other = hit->object.get();
    if (!other || !other->compareTag("Enemy")) {
        bar2Flags::playerHealth = false;
        return;
    }
    if (!SceneTraits::of(world()).duel) return;
    PlayerDetector* detector = other->get<PlayerDetector>();
    if (!detector) return;  // an ordinary street enemy is not a duel opponent
    enemyTag = detector->tag;
    if (CharterScript* walker = other->get<CharterScript>()) walker->setEnabled(false);
    // Runs once per arming of the latch; otherwise the cross-fade would be requested again every
    // frame the enemy stays ahead.
    if (anicontroller) {
        enemyDetector::canPunch = true;
        if (ClipPlayer* clips = other->get<ClipPlayer>()) clips->crossFade("idle2");
        anicontroller = false;
    }
}

namespace {

const Registration<DetectEnemyNum> registration("DetectEnemyNum", [](ClassBuilder<DetectEnemyNum>& c) {
    c.field("frontoffSets", &DetectEnemyNum::frontoffSets);
    c.flag("enemyTag", &DetectEnemyNum::enemyTag);
    c.flag("enemyTag2", &DetectEnemyNum::enemyTag2);
    c.flag("anicontroller", &DetectEnemyNum::anicontroller);
    c.flag("enemyDetected", &DetectEnemyNum::enemyDetected);
});

}  // namespace
}  // namespace hc
