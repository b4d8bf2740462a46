/*
 * Runs an enemy's frame in a fixed order: check the child layout, repaint the life markers, handle
 * death, then choose an opponent and steer the agent and animator. takeBlow lowers the life from
 * outside, and the loss takes effect at the next frame update. Children are addressed by position:
 * child 0 holds the markers and child 1 the sound source. Component lookups go through a small
 * cache.
 */
#include "enemies/EnemyController.h"

#include <string>

#include "flow/flags/HeroControllerFlags.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Renderer.h"

namespace hc {

// Shared by the frame update and the content check, so both expect the same number of markers.
int EnemyController::markerCount(const SceneObject& enemy) { return enemy.compareTag("Enemy") ? 6 : 10; }

void EnemyController::takeBlow() {
    // Several blows between two frames can take this below zero; onFrame tests for less than 1, so
    // that still counts as death.
    --enemylifecount;
    // The life point is already gone here, so an enemy without a blood template is hurt all the
    // same.
    if (bloodparticles.empty()) return;
    SceneObject& self = object();
    if (SceneObject* blood = world().instantiate(bloodparticles, self.position() + Vec3(0, 1, 0), self.rotation()))
        world().destroy(blood, 1);
}

void EnemyController::onStart() {
    // Overwrites a value loaded from content, so an enemy starts out alive whatever its data says.
    deathcheck = false;
    reactioncheck = attackbool = runcheck = playercheck = false;
    cplayer = scene().findWithTag("CPlayer");
    newagent = get<NavAgent>();
    eanimator = get<Animator>();
}

namespace {

// What `ref` gives, through `kept`: a component of T found on the referenced object
// stays its first T while it lives there (components are only ever appended).
template <class T>
T* resolved(const Ref<T>& ref, ComponentRef<T>& kept) {
    // The kept component counts only while it exists and sits on the object the field names.
    // Pointing the field at another object makes this fail and forces a new search.
    if (T* c = kept.get(); c && kept.object() == ref.object()) return c;
    T* found = ref.get();
    // A failed search keeps null, so the next call searches again and can find a component added
    // later.
    kept = found;
    return found;
}

}  // namespace

NavAgent* EnemyController::agent() { return resolved(newagent, agent_); }

Animator* EnemyController::animator() { return resolved(eanimator, animator_); }

void EnemyController::contentError(const std::string& what) {
    // One flag covers all kinds of error. It stops a per-frame problem from flooding the log, but
    // also means the first error logged hides later, different ones on this enemy.
    if (reported_) return;
    reported_ = true;
    debugLog("EnemyController on \"" + object().path() + "\": " + what);
}

// Marker k is used up once life is below count - k. With count 6 and life 4, k = 0 (4 < 6) and k =
// 1 (4 < 5) are repainted, while k = 2 (4 < 4) is not. The last marker is left to die(). Markers
// are not restored if life rises, and a material is written only when it differs, as this runs
// every frame.
void EnemyController::showLife(SceneObject& markers, int count) {
    for (int k = 0; k < count - 1; ++k)
        if (enemylifecount < count - k)
            if (SceneObject* marker = markers.child(static_cast<std::size_t>(k)))
                if (Renderer* look = marker->get<Renderer>(); look && look->material != newmaterial)
                    look->material = newmaterial;
}

void EnemyController::die(SceneObject& markers, int count) {
    if (SceneObject* last = markers.child(static_cast<std::size_t>(count - 1)))
        if (Renderer* look = last->get<Renderer>()) look->material = newmaterial;
    if (!deadcharacter.empty()) world().instantiate(deadcharacter, object().position(), object().rotation());
    // The dead body is made first, from this object's position and rotation. Code after this call
    // still uses the object, here and back in onFrame, so it depends on destroy() not freeing it
    // at once.
    world().destroy(&object());
    ++HeroControllerFlags::KilledEnemyCount;
    deathcheck = true;
}

void EnemyController::onFrame() {
    SceneObject& self = object();
    SceneObject* markers = self.child(0);
    // Returns before the life test, so an enemy with the wrong layout neither fights nor dies.
    if (!markers || !self.child(1)) {
        contentError("needs its life markers as child 0 and a sound source as child 1; add them to its content");
        return;
    }
    SceneObject* hero = scene().findWithTag("Player");

    // 1. Life markers and death.
    const int count = markerCount(self);
    // Has to run before life is parked below: with life at 15, no marker would test as used up and
    // the final losses would stay unpainted.
    showLife(*markers, count);
    if (enemylifecount < 1) {
        // Parking lifts life out of the range below 1, so this branch is not entered again next
        // frame. Should more blows bring it back down, deathcheck still prevents a second body and
        // a second kill.
        enemylifecount = kDeadLife;
        if (!deathcheck) die(*markers, count);
    }
    // Already true in the frame of death, since die() has just set deathcheck. A further blow
    // would make life 14 and end it.
    if (deathcheck && enemylifecount == kDeadLife) {
        if (Animator* heroAnimator = hero ? hero->get<Animator>() : nullptr) {
            heroAnimator->setBool("isReact", false);
            heroAnimator->setBool("isidle", true);
        }
        debugLog("Enemy Life is " + std::to_string(enemylifecount));
        debugLog(std::string("Enemy Dead ") + (deathcheck ? "True" : "False"));
    }

    // 2-6. Whom to fight, and how.
    if (!hero) {
        // Death was handled above, so an enemy can still die in a scene without a hero.
        contentError("no object tagged \"Player\" in the scene; the enemy waits");
        return;
    }
    fight(*hero);
}

void EnemyController::fight(SceneObject& hero) {
    SceneObject& self = object();
    NavAgent* agent = this->agent();
    Animator* anim = animator();
    if (!agent || !anim) {
        contentError("needs a NavAgent and an Animator; add them to its content");
        return;
    }
    SceneObject* ally = cplayer.get();
    edistance = glm::distance(self.position(), hero.position());
    // Infinity for a missing ally lets the comparison below pick the hero without a separate null
    // test.
    cpdistance = ally ? glm::distance(self.position(), ally->position()) : std::numeric_limits<float>::infinity();

    // Clears the competing flags before raising isAttack1, and turns to the opponent. It leaves
    // the agent's destination alone, unlike the chase branches.
    auto attack = [&](SceneObject& opponent) {
        anim->setBool("isidle", false);
        anim->setBool("isRunning", false);
        anim->setBool("isWalking", false);
        anim->setBool("isReact", false);
        self.lookAt(opponent.position());
        anim->setBool("isAttack1", true);
    };

    // Distance alone picks the opponent: hero at 8 and ally at 12 means the hero, the reverse
    // means the ally. Range and flight are tested afterwards, so a flying hero who is nearer makes
    // the enemy stand still and not turn to the ally.
    if (cpdistance > edistance) {
        // Against the hero.
        if (edistance > kHeroRange || HeroControllerFlags::isFlying) {
            // Its own position as destination ends a chase; otherwise the agent would keep heading
            // for the last point it was given.
            agent->setDestination(self.position());
            standOrChase(true, false);
        } else if (edistance <= agent->stoppingDistance) {
            attack(hero);
        } else {
            agent->setDestination(hero.position());
            standOrChase(false, true);
        }
        return;
    }
    // Against the ally (ties go to the ally).
    if (!ally || cpdistance > kAllyRange) {
        // The hero is not reconsidered here: with the ally at 20 and the hero at 25 the enemy
        // stands idle, although 25 is within the hero's range.
        standOrChase(true, false);
    } else if (cpdistance <= agent->stoppingDistance) {
        attack(*ally);
        if (Animator* allyAnimator = ally->get<Animator>()) allyAnimator->setBool("isReact", false);
    } else {
        agent->setDestination(ally->position());
        standOrChase(false, true);
    }
}

// Each caller passes exactly one true value. Clearing isAttack1 here is what ends an attack once
// the opponent has left reach, because attack() only raises it.
void EnemyController::standOrChase(bool idle, bool running) {
    if (Animator* anim = animator()) {
        anim->setBool("isidle", idle);
        anim->setBool("isRunning", running);
        anim->setBool("isAttack1", false);
        anim->setBool("isWalking", false);
        anim->setBool("isReact", false);
    }
    if (SceneObject* voice = object().child(1))
        if (SoundSource* sound = voice->get<SoundSource>()) sound->setEnabled(false);
}

namespace {

void checkEnemy(const EnemyController& e, std::vector<ContentError>& out) {
    using namespace checks;
    const SceneObject& self = e.object();
    const int count = EnemyController::markerCount(self);
    const SceneObject* markers = self.child(0);
    // The count is tested first so that the loop below asks only for existing children. The loop
    // ends at the first bad marker, giving one error for the whole row.
    bool markersOk = markers && static_cast<int>(markers->childCount()) >= count;
    for (int k = 0; markersOk && k < count; ++k)
        markersOk = markers->child(static_cast<std::size_t>(k))->getByName("Renderer") != nullptr;
    if (!markersOk)
        problem(e, out, "",
                "child 0 must hold " + std::to_string(count) + " life markers with a Renderer each (" +
                    (self.compareTag("Enemy") ? "\"Enemy\"" : "tag \"" + self.tag() + "\"") + ")",
                "lay out the markers as the Enemy template does");
    const SceneObject* voice = self.child(1);
    // Stricter than onFrame, which only needs child 1 to exist and skips a missing SoundSource.
    if (!voice || !voice->getByName("SoundSource"))
        problem(e, out, "", "child 1 must carry a SoundSource (the attack sound)", "add it as the Enemy template does");
    if (!self.getByName("NavAgent"))
        problem(e, out, "", "no NavAgent (the chase and the attack distance)", "add a NavAgent to " + self.path());
    if (!self.getByName("Animator"))
        problem(e, out, "", "no Animator (the \"attack\" state the hero's health reacts to)",
                "add an Animator with the Enemy controller to " + self.path());
    // die() copes with an empty template by leaving no body, so this is reported here and not at
    // run time.
    if (e.deadcharacter.empty())
        problem(e, out, "deadcharacter", "no dead body to leave when it dies", "set \"deadcharacter\" to a template");
    if (!findTagged(e, "Player"))
        problem(e, out, "", "no object tagged \"Player\" in the scene (the hero it fights)",
                "include the Hero template in the scene");
}

const Registration<EnemyController> registration("EnemyController", [](ClassBuilder<EnemyController>& c) {
    c.field("enemylifecount", &EnemyController::enemylifecount);
    c.field("deathcheck", &EnemyController::deathcheck);
    c.field("newmaterial", &EnemyController::newmaterial);
    c.field("deadcharacter", &EnemyController::deadcharacter);
    c.field("bloodparticles", &EnemyController::bloodparticles);
    // This reference, newagent and eanimator are looked up again in onStart, so values given in
    // content do not last.
    c.field("cplayer", &EnemyController::cplayer);
    c.field("edistance", &EnemyController::edistance);
    c.field("cpdistance", &EnemyController::cpdistance);
    c.field("newagent", &EnemyController::newagent);
    c.field("eanimator", &EnemyController::eanimator);
    c.field("reactioncheck", &EnemyController::reactioncheck);
    c.field("attackbool", &EnemyController::attackbool);
    c.field("runcheck", &EnemyController::runcheck);
    c.field("playercheck", &EnemyController::playercheck);
    c.field("reactsound", &EnemyController::reactsound);
    c.check(&checkEnemy);
});

}  // namespace
}  // namespace hc
