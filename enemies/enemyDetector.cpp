/*
 * Referees the duel by polling shared flags each frame and starting or stopping named sequences
 * that carry the timed parts. PlayerDetector supplies the distance and DetectEnemyNum the number
 * of the faced enemy; btn_Punch feeds in the hero's blows. enemyCanAct links the parts: while it
 * is set no new wind-up starts, and the reaction sequences clear it when they end. Landed punches
 * add up in enemyLifeCount, which drives the life markers and finally enemyDeath.
 */
#include "enemies/enemyDetector.h"

#include <algorithm>
#include <string>

#include "enemies/DetectEnemyNum.h"
#include "enemies/DuelRules.h"
#include "enemies/PlayerDetector.h"
#include "flow/SceneTraits.h"
#include "flow/flags/HeroControllerFlags.h"
#include "flow/flags/bar2Flags.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "props/LookAtTarget2.h"

namespace hc {

namespace {

// Hides a life marker; false when it is gone already.
bool hideMarker(SceneObject& enemy, std::size_t k) {
    // The result tells whether the marker exists, not whether it was visible: hiding an inactive
    // marker again still returns true, so onFrame can repeat the call every frame while the count
    // stays the same.
    SceneObject* markers = enemy.child(0);
    SceneObject* marker = markers ? markers->child(k) : nullptr;
    if (!marker) return false;
    marker->setActive(false);
    return true;
}

}  // namespace

// These flags are static and keep their values across scene loads, so each duel must set its own
// starting state.
void enemyDetector::onStart() {
    enemyCounter = 0;
    enemyCanAct = false;
    canPunch = true;
    canPunch2 = false;
    isPoliceActivated = false;
    isPoliceDead = false;
    enemyLifeCount = 0;
}

SceneObject* enemyDetector::currentEnemy() const {
    // Enemy numbers start at 1 and list indexes at 0: number 3 is Enemies[2], and number 0 gives
    // -1, which the range test turns into no enemy.
    const int k = DetectEnemyNum::enemyTag - 1;
    if (k < 0 || k >= static_cast<int>(Enemies.size())) return nullptr;  // a number without a list entry
    SceneObject* enemy = Enemies[static_cast<std::size_t>(k)].get();
    return enemy && !enemy->destroyed() ? enemy : nullptr;
}

void enemyDetector::heroClip(const char* clip) const { crossFade(player.get(), clip); }

void enemyDetector::play(const SoundClip& clip) const {
    if (SoundSource* audio = get<SoundSource>()) audio->playOneShot(clip);
}

void enemyDetector::onFrame() {
    const float distance = PlayerDetector::distance;
    // 1. Out of reach: the exchange is over and the enemy heals. A death under
    // way is not part of the exchange and always plays out.
    if (distance >= duel::kReach) {
        bar2Flags::playerHealth = false;
        enemyCanAct = false;
        if (SceneObject* hero = player.get())
            if (LookAtTarget2* turning = hero->get<LookAtTarget2>()) turning->setEnabled(false);
        // The heal is a reset of the punch count, so two punches landed before stepping away do
        // not count towards the three needed in the next exchange.
        enemyLifeCount = 0;
        // The sequences are stopped as well as the flags reset, because a waiting one would
        // otherwise resume out of reach and still play its clip or start a strike.
        stopSequence("enemyAction");
        stopSequence("enemyReact");
        stopSequence("playerReact");
        DetectEnemyNum::anicontroller = true;
    }
    // 2. Enemy attacks.
    if (!enemyCanAct && distance <= duel::kReach) {
        if (SceneTraits::of(world()).duel) startSequence("enemyAction");
    } else if (enemyCanAct) {
        // Cancels a wind-up that is still waiting: a punch half a second into the 1 s wait sets
        // enemyCanAct, and the strike never comes. A strike that has set the flag itself has no
        // waits left to lose.
        stopSequence("enemyAction");
    }
    // 3. Nothing more to referee once the current enemy is gone.
    SceneObject* enemy = currentEnemy();
    if (!enemy) return;
    // 4. Life markers.
    if (enemyLifeCount == 1 && !hideMarker(*enemy, 1)) enemyLifeCount = 2;
    // A missing marker counts as a further punch. With markers 1 and 2 both gone, the first punch
    // moves the count from 1 to 2 to 3 within this frame, and the enemy is beaten at once.
    if (enemyLifeCount == 2 && !hideMarker(*enemy, 2)) enemyLifeCount = 3;
    // 5. Beaten.
    if (enemyLifeCount >= kPunchesToBeat) {
        // Writing the out-of-reach distance makes further punches miss until a PlayerDetector
        // measures again.
        PlayerDetector::distance = PlayerDetector::kOutOfReach;
        enemyLifeCount = 0;
        enemyCanAct = true;
        // Hides the whole group, including marker 0, which the steps above never hide on its own.
        if (SceneObject* markers = enemy->child(0)) markers->setActive(false);
        // Stopped before the death starts, so that no pending step, such as the hit clip due 0.15
        // s after the last punch, plays over the death clip.
        stopSequence("enemyReact");
        stopSequence("enemyAction");
        stopSequence("playerReact");
        startSequence("enemyDeath");
    }
}

void enemyDetector::btn_Punch() {
    heroClip("attack2");
    // Set even when the punch does not land, so a swing within reach also interrupts the enemy's
    // wind-up on the next frame.
    enemyCanAct = true;
    debugLog("Punch working....");
    if (PlayerDetector::distance <= duel::kReach && canPunch) {
        // Blocks repeated hits: enemyReact waits 0.15 s and then 2 s before it sets the flag
        // again, and presses in between swing without being counted.
        canPunch = false;
        play(punchSound);
        heroClip("attack2");
        debugLog("distance = " + std::to_string(PlayerDetector::distance));
        startSequence("enemyReact");
    }
}

Sequence enemyDetector::enemyAction() {
    bar2Flags::playerHealth = true;
    co_await wait(1);
    play(punchSound);
    crossFade(currentEnemy(), "attack1");
    co_await wait(0.1f);
    // The flag is tested before it is set below, so a strike starts the hero's reaction only if no
    // exchange has begun meanwhile.
    if (!enemyCanAct) startSequence("playerReact");
    enemyCanAct = true;
    bar2Flags::playerHealth = false;
}

Sequence enemyDetector::playerReact() {
    co_await wait(0.1f);
    heroClip("hit");
    co_await wait(0.1f);
    play(reactSound);
    co_await wait(2);
    // Reopens step 2 of onFrame. An undisturbed enemy therefore strikes about every 3.3 s: 1.1 s
    // of wind-up and strike, then 2.2 s of reaction.
    enemyCanAct = false;
}

Sequence enemyDetector::enemyReact() {
    // Counted before the first wait, so the marker does not have to wait for the hit clip.
    ++enemyLifeCount;
    co_await wait(0.15f);
    play(reactSound);
    crossFade(currentEnemy(), "hit");
    co_await wait(2);
    enemyCanAct = false;
    canPunch = true;
}

Sequence enemyDetector::enemyDeath() {
    // The beaten enemy is held here, so the death plays out on it whichever
    // enemy the hero turns to meanwhile.
    SceneObject* beaten = currentEnemy();
    if (!beaten) co_return;
    // The reference is resolved again after each wait instead of keeping the raw pointer, since
    // the object may be destroyed in the meantime.
    const ObjectRef enemy = beaten->ref();
    ++enemyCounter;
    ++HeroControllerFlags::KilledEnemyCount;
    // With this tag PlayerDetector::onFrame returns at once, so the dying enemy no longer writes a
    // distance that would reopen the exchange.
    beaten->setTag("Done");
    co_await wait(0);
    play(deathSound);
    crossFade(enemy.get(), "death");
    co_await wait(2);
    if (SceneObject* o = enemy.get()) world().destroy(o);
    bar2Flags::playerHealth = false;
}

namespace {

void checkReferee(const enemyDetector& d, std::vector<ContentError>& out) {
    using namespace checks;
    if (const SceneObject* hero = require(d, out, "player", d.player, "the hero whose punch and hit clips play")) {
        // The lookup is by class name and returns a general pointer; the cast relies on that name
        // belonging to ClipPlayer.
        if (const auto* clips = static_cast<const ClipPlayer*>(hero->getByName("ClipPlayer"))) {
            for (const char* clip : {"attack2", "hit"})
                if (std::find(clips->clips.begin(), clips->clips.end(), clip) == clips->clips.end())
                    problem(
                        d, out, "player",
                        "the clip player of " + hero->path() + " has no \"" + clip + "\" (the duel's " +
                            (clip[0] == 'a' ? "punch" : "hit reaction") + ")",
                        "add \"" + std::string(clip) + "\" to the clips of the first ClipPlayer of " + hero->path());
        } else {
            requireComponent(d, out, "player", *hero, "ClipPlayer", "the hero's \"attack2\" and \"hit\" clips");
        }
    }
    if (!d.object().getByName("SoundSource"))
        problem(d, out, "", "no SoundSource for the duel sounds", "add a SoundSource to " + d.object().path());
    if (d.Enemies.empty())
        problem(d, out, "Enemies", "the list of duel enemies is empty",
                "list the duel enemies in the order of their numbers");
    for (std::size_t k = 0; k < d.Enemies.size(); ++k) {
        const std::string field = "Enemies[" + std::to_string(k) + "]";
        const SceneObject* enemy = d.Enemies[k].get();
        if (!enemy) {
            problem(d, out, field, "names no object", "name a duel enemy of this scene");
            continue;
        }
        // The tag must be the index plus one, as currentEnemy counts: Enemies[2] needs tag 3. With
        // another tag, the enemy that measures the distance would not be the one that gets hit.
        const auto* detector = static_cast<const PlayerDetector*>(enemy->getByName("PlayerDetector"));
        if (!detector)
            problem(d, out, field, "\"" + enemy->path() + "\" has no PlayerDetector",
                    "add one with tag " + std::to_string(k + 1));
        else if (detector->tag != static_cast<int>(k + 1))
            problem(d, out, field, "\"" + enemy->path() + "\" has PlayerDetector tag " + std::to_string(detector->tag),
                    "set its tag to " + std::to_string(k + 1) + ", its place in the list");
        if (!enemy->compareTag("Enemy"))
            problem(d, out, field, "\"" + enemy->path() + "\" is not tagged \"Enemy\"",
                    "tag it \"Enemy\" so the hero's ray finds it");
        const SceneObject* markers = enemy->child(0);
        // Three children are needed because hideMarker is called with indexes 1 and 2.
        if (!markers || markers->childCount() < 3)
            problem(d, out, field,
                    "\"" + enemy->path() + "\" needs its life-marker group as child 0, with markers 1 and 2",
                    "add the marker group with three markers");
    }
}

const Registration<enemyDetector> registration("enemyDetector", [](ClassBuilder<enemyDetector>& c) {
    c.field("player", &enemyDetector::player);
    c.field("Enemies", &enemyDetector::Enemies);
    c.field("punchSound", &enemyDetector::punchSound);
    c.field("reactSound", &enemyDetector::reactSound);
    c.field("deathSound", &enemyDetector::deathSound);
    c.op("btn_Punch", &enemyDetector::btn_Punch);
    // These names are the strings that startSequence and stopSequence are called with above, so a
    // rename has to change both places.
    c.sequence("enemyAction", &enemyDetector::enemyAction);
    c.sequence("enemyReact", &enemyDetector::enemyReact);
    c.sequence("playerReact", &enemyDetector::playerReact);
    c.sequence("enemyDeath", &enemyDetector::enemyDeath);
    c.flag("enemyCounter", &enemyDetector::enemyCounter);
    c.flag("enemyCanAct", &enemyDetector::enemyCanAct);
    c.flag("canPunch", &enemyDetector::canPunch);
    c.flag("canPunch2", &enemyDetector::canPunch2);
    c.flag("isPoliceActivated", &enemyDetector::isPoliceActivated);
    c.flag("isPoliceDead", &enemyDetector::isPoliceDead);
    c.flag("enemyLifeCount", &enemyDetector::enemyLifeCount);
    c.check(&checkReferee);
});

}  // namespace
}  // namespace hc
