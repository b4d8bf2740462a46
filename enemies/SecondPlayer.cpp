/*
 * Runs the ally's frame in a fixed order: life display and death, then the choice of a target,
 * then punching, chasing, idling or following the hero. Punching drains its life by the frame
 * time, and showLife turns the result into spent markers and death at the start of a later frame.
 * Blows on enemies take a separate path through onContactBegin, which depends on the limb's
 * animator state and not on the chosen target.
 */
#include "enemies/SecondPlayer.h"

#include "enemies/EnemyController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

// Life and newdistance are overwritten here, so values set in content do not last. With
// newdistance infinite, any enemy at a finite distance replaces a target preset in targetenemy.
void SecondPlayer::onStart() {
    secondplayerlife = kFullLife;
    newdistance = std::numeric_limits<float>::infinity();
    reactioncheck = deathcheck = attackbool = runcheck = false;
    newagent = get<NavAgent>();
    eanimator = get<Animator>();
}

void SecondPlayer::showLife() {
    SceneObject* markers = object().child(0);
    const auto mark = [&](std::size_t k) {
        if (SceneObject* m = markers ? markers->child(k) : nullptr)
            if (Renderer* look = m->get<Renderer>()) look->material = newmaterial;
    };
    // Marker k is spent at threshold k: a life of 11.5 is below 16 and 12, so markers 0 and 1
    // change. Marker 4 is kept for death.
    constexpr float kThresholds[] = {16, 12, 8, 4};
    for (std::size_t k = 0; k < 4; ++k)
        if (secondplayerlife <= kThresholds[k]) mark(k);
    // died_ makes the death run once; onFrame tests it straight after showLife, so a dead ally
    // neither moves nor fights.
    if (secondplayerlife <= 0 && !died_) {
        died_ = true;
        mark(4);
        if (!deadcharacter.empty()) world().instantiate(deadcharacter, object().position(), object().rotation());
        world().destroy(&object());
        deathcheck = true;
    }
}

void SecondPlayer::onFrame() {
    showLife();
    if (died_) return;
    SceneObject& self = object();
    SceneObject* hero = player.get();
    // Without a hero the distance is 0, which leads to the idle branch below for a stopping
    // distance of 0 or more.
    companiondistance = hero ? glm::distance(self.position(), hero->position()) : 0;

    // Target search: a new enemy replaces the target only when closer than the
    // target was when it was chosen.
    enemies.clear();
    SceneObject* target = targetenemy.get();
    // Dropping a destroyed target lets the first enemy in the loop be accepted, whatever
    // newdistance still holds from the old one.
    if (target && target->destroyed()) target = nullptr;
    for (SceneObject* e : scene().findAllWithTag("Enemy")) {
        enemies.push_back(e->ref());
        edistance = glm::distance(self.position(), e->position());
        // newdistance shrinks when the target itself comes nearer but does not grow as it moves
        // off. A target chosen at 10 and now at 14 keeps its place against an enemy at 12 and
        // loses it to one at 9.
        if (!target || edistance < newdistance) {
            target = e;
            newdistance = edistance;
        }
    }
    targetenemy = target ? target->ref() : ObjectRef{};

    Animator* anim = eanimator.get();
    NavAgent* agent = newagent.get();
    if (!anim || !agent) return;
    // Measured again because edistance holds the enemy scanned last, which need not be the target.
    if (target && glm::distance(self.position(), target->position()) <= kEngageRange) {
        const NavAgent* enemyAgent = target->get<NavAgent>();
        // The punching range is the enemy's own stopping distance. An enemy without a NavAgent
        // gives 0, so the ally keeps running at it until the positions coincide.
        const float reach = enemyAgent ? enemyAgent->stoppingDistance : 0;
        if (glm::distance(self.position(), target->position()) <= reach) {
            anim->setBool("isidle", false);
            anim->setBool("isRuning", false);
            self.lookAt(target->position());
            anim->setBool("isReact", false);
            anim->setBool("isPunch", true);
            // Scaling by the frame time makes a full life of 20 last 20 seconds of punching at any
            // frame rate.
            secondplayerlife -= world().time().deltaTime;
        } else {
            agent->setDestination(target->position());
            anim->setBool("isidle", false);
            anim->setBool("isRuning", true);
            anim->setBool("isPunch", false);
            if (SoundSource* sound = get<SoundSource>()) sound->setEnabled(true);
        }
        return;
    }
    if (companiondistance <= agent->stoppingDistance) {
        anim->setBool("isidle", true);
        anim->setBool("isRuning", false);
        anim->setBool("isPunch", false);
        debugLog("something");
    } else if (hero) {
        agent->setDestination(hero->position());
        anim->setBool("isRuning", true);
        anim->setBool("isidle", false);
        anim->setBool("isPunch", false);
    }
    anim->setBool("isReact", false);
}

void SecondPlayer::onContactBegin(const Contact& contact) {
    SceneObject* enemy = contact.other.get();
    if (!enemy || !enemy->compareTag("Enemy")) return;
    const SceneObject* limb = hitpart.get();
    const Animator* anim = limb ? limb->getInParent<Animator>() : nullptr;
    if (!anim || !anim->hasTag("Action")) return;
    if (Animator* enemyAnimator = enemy->get<Animator>()) enemyAnimator->play("hit");
    if (SoundSource* sound = enemy->get<SoundSource>()) sound->playOneShot(hitsound);
    if (EnemyController* controller = enemy->get<EnemyController>()) controller->takeBlow();
    debugLog("Hit with " + enemy->name());
}

namespace {

void checkSecondPlayer(const SecondPlayer& s, std::vector<ContentError>& out) {
    using namespace checks;
    const SceneObject& self = s.object();
    if (!self.getByName("NavAgent") || !self.getByName("Animator"))
        problem(s, out, "", "the second player needs a NavAgent and an Animator", "add them to " + self.path());
    const SceneObject* markers = self.child(0);
    // showLife addresses markers 0 to 4, so fewer than five children would leave a life step
    // without its marker.
    if (!markers || markers->childCount() < 5)
        problem(s, out, "", "the second player needs five life markers under its first child",
                "add a marker group with five markers as child 0 of " + self.path());
}

const Registration<SecondPlayer> registration("SecondPlayer", [](ClassBuilder<SecondPlayer>& c) {
    c.field("player", &SecondPlayer::player, required("the hero it follows"));
    c.field("newmaterial", &SecondPlayer::newmaterial);
    c.field("deadcharacter", &SecondPlayer::deadcharacter);
    c.field("hitpart", &SecondPlayer::hitpart, required("the limb whose state makes a contact a blow"));
    c.field("hitsound", &SecondPlayer::hitsound);
    c.field("reactsound", &SecondPlayer::reactsound);
    c.field("bloodparticles", &SecondPlayer::bloodparticles);
    c.field("secondplayerlife", &SecondPlayer::secondplayerlife);
    c.field("targetenemy", &SecondPlayer::targetenemy);
    c.field("newdistance", &SecondPlayer::newdistance);
    c.field("edistance", &SecondPlayer::edistance);
    c.field("companiondistance", &SecondPlayer::companiondistance);
    c.field("deathcheck", &SecondPlayer::deathcheck);
    c.check(&checkSecondPlayer);
});

}  // namespace
}  // namespace hc
