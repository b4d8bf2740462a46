/*
 * Runs the punch and kick buttons of a hero animated by clips and the slow defeat of one practice
 * enemy. Every frame onFrame casts three short rays and keeps the enemies they find in Enemy_1,
 * Enemy_2 and Enemy_3. A punch starts the Punching sequence, which asks enemyInReach whether one
 * of them is Enemy1 and, if so, plays the exchange and raises EnemyCounter1. onFrame reads that
 * counter to recolour the body parts and, at three, to knock the enemy down.
 */
#include "hero/HeroAttackController.h"

#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace hc {

namespace {

// Does nothing when the enemy has no such child or the child has no Renderer.
void recolour(SceneObject& enemy, std::size_t part, const MaterialName& material) {
    if (SceneObject* p = enemy.child(part))
        if (Renderer* look = p->get<Renderer>()) look->material = material;
}

}  // namespace

void HeroAttackController::onStart() { EnemyCounter1 = 0; }

void HeroAttackController::showButtons(bool shown) const {
    if (SceneObject* b = PunchBtn.get()) b->setActive(shown);
    if (SceneObject* b = KickBtn.get()) b->setActive(shown);
}

// Compares Enemy1 with what the rays found in the last onFrame, so another object tagged "Enemy"
// in reach does not count as a landed punch.
bool HeroAttackController::enemyInReach() const {
    const SceneObject* enemy = Enemy1.get();
    if (!enemy || enemy->destroyed()) return false;
    return Enemy_1.get() == enemy || Enemy_2.get() == enemy || Enemy_3.get() == enemy;
}

void HeroAttackController::PunchBtnPress() {
    // The buttons stay hidden until the sequence shows them again, which keeps a second strike
    // from being started by button during this one.
    showButtons(false);
    crossFade(&object(), "punch");
    if (SoundSource* audio = get<SoundSource>()) audio->playOneShot(hitsound);
    startSequence("Punching");
}

void HeroAttackController::KickBtnPress() {
    showButtons(false);
    crossFade(&object(), "kick");
    if (SoundSource* audio = get<SoundSource>()) audio->playOneShot(hitsound);
    startSequence("Kicking");
}

Sequence HeroAttackController::Kicking() {
    // A kick only holds the buttons back for a second; it neither tests the reach nor touches
    // EnemyCounter1.
    co_await wait(1);
    showButtons(true);
}

Sequence HeroAttackController::Punching() {
    co_await wait(0.01f);
    // Reach is tested once, just after the press. A miss gives the buttons back after about 0.01
    // s, a landed punch after 0.01 + 1.5 + 1.2 = 2.71 s.
    if (enemyInReach()) {
        co_await wait(1.5f);
        if (SceneObject* camera = scene().findWithTag("maincamera2")) camera->sendMessageUpwards("SetTar");
        // The enemy is fetched from its ref again after the wait, since a pointer held across it
        // could have gone stale.
        if (SceneObject* enemy = Enemy1.get()) {
            object().lookAt(enemy->position());
            crossFade(enemy, "hit");
        }
        co_await wait(1.2f);
        crossFade(Enemy1.get(), "idle");
        if (SoundSource* audio = get<SoundSource>()) audio->playOneShot(hitsound3);
        if (SceneObject* camera = scene().findWithTag("maincamera2")) camera->sendMessageUpwards("SetTar2");
        // Counted after the "idle" fade, so that the "death" fade which onFrame starts at the
        // third hit comes later and is not replaced by it.
        ++EnemyCounter1;
    }
    showButtons(true);
}

void HeroAttackController::onFrame() {
    // 1. The practice enemy's progress.
    if (SceneObject* enemy = Enemy1.get(); enemy && !enemy->destroyed()) {
        // The counter rises by one per landed punch, so each value colours just its own part: 1
        // colours child 0, 2 child 1 and 3 child 2.
        if (EnemyCounter1 == 1) recolour(*enemy, 0, theNewMaterial);
        else if (EnemyCounter1 == 2)
            recolour(*enemy, 1, theNewMaterial);
        else if (EnemyCounter1 == 3) {
            // Moving the counter from 3 to 5 leaves every branch unmatched from the next frame on,
            // so the knock-down is not repeated while the body waits to be destroyed.
            EnemyCounter1 = kKnockedDown;
            recolour(*enemy, 2, theNewMaterial);
            if (BoxCollider* box = enemy->get<BoxCollider>()) box->setEnabled(false);
            if (CharacterController* body = enemy->get<CharacterController>()) body->setEnabled(false);
            // The rays accept only the tag "Enemy", so with the new tag the fallen enemy can no
            // longer be found in reach.
            enemy->setTag("Killed");
            crossFade(enemy, "death");
            // The delay of 4 s leaves the body in the scene while the "death" clip plays.
            world().destroy(enemy, 4);
        }
    }
    // 2. The three reach rays.
    const SceneObject* from = raycube.get();
    // Without an origin no ray is cast, and the Enemy_ refs keep the values they had.
    if (!from) return;
    const auto cast = [&](const Vec3& offset, const Vec3& dir, std::optional<RayHit>& out, ObjectRef& found) {
        // The offset is added in world axes and does not turn with raycube, whereas the directions
        // below do.
        out = scene().physics().raycast(from->position() + offset, dir, kReach);
        const SceneObject* o = out ? out->object.get() : nullptr;
        // A miss or an object with another tag empties the ref, so an enemy that steps out of
        // reach is forgotten in the same frame.
        found = o && o->compareTag("Enemy") ? o->ref() : ObjectRef{};
    };
    const Vec3 forward = from->forward();
    // The local x axis turned by raycube's rotation; its negative serves as the left ray.
    const Vec3 right = from->rotation() * Vec3(1, 0, 0);
    cast(frontoffSets, forward, hit, Enemy_1);
    cast(leftoffSets, -right, lefthit, Enemy_2);
    cast(riteoffSets, right, ritehit, Enemy_3);
}

namespace {

void checkAttack(const HeroAttackController& a, std::vector<ContentError>& out) {
    using namespace checks;
    if (!a.object().getByName("ClipPlayer"))
        problem(a, out, "", "the hero has no ClipPlayer (\"punch\", \"kick\")",
                "add a ClipPlayer to " + a.object().path());
    // The practice enemy is optional; one that is there must be one the reach rays find and the hits show on.
    const SceneObject* enemy = a.Enemy1.get();
    if (!enemy) return;
    if (!enemy->compareTag("Enemy"))
        problem(a, out, "Enemy1",
                enemy->path() + " is tagged \"" + enemy->tag() + "\": the reach rays find only \"Enemy\"",
                "tag " + enemy->path() + " \"Enemy\"");
    if (!enemy->get<Collider>())
        problem(a, out, "Enemy1", enemy->path() + " has no collider for the reach rays to hit",
                "give " + enemy->path() + " a BoxCollider");
    requireComponent(a, out, "Enemy1", *enemy, "ClipPlayer", "its \"hit\", \"idle\" and \"death\" clips");
    // Children 0, 1 and 2 are the parts onFrame recolours, one for each of the three hits.
    for (std::size_t part = 0; part < 3; ++part) {
        const SceneObject* p = enemy->child(part);
        if (!p || !p->get<Renderer>()) {
            problem(a, out, "Enemy1", enemy->path() + " needs three body parts with a Renderer as children 0, 1 and 2",
                    "give it the body parts the hits recolour, as the PracticeEnemy template does");
            // The message already covers all three parts, so one report is enough.
            break;
        }
    }
}

const Registration<HeroAttackController> registration("HeroAttackController", [](ClassBuilder<HeroAttackController>& c) {
    c.field("frontoffSets", &HeroAttackController::frontoffSets);
    c.field("leftoffSets", &HeroAttackController::leftoffSets);
    c.field("riteoffSets", &HeroAttackController::riteoffSets);
    c.field("raycube", &HeroAttackController::raycube, required("the origin of the reach rays"));
    c.field("PunchBtn", &HeroAttackController::PunchBtn, required("the punch button"));
    c.field("KickBtn", &HeroAttackController::KickBtn, required("the kick button"));
    c.field("Enemy1", &HeroAttackController::Enemy1);
    c.field("hitsound", &HeroAttackController::hitsound);
    c.field("hitsound3", &HeroAttackController::hitsound3);
    c.field("theNewMaterial", &HeroAttackController::theNewMaterial);
    c.field("Enemy_1", &HeroAttackController::Enemy_1);
    c.field("Enemy_2", &HeroAttackController::Enemy_2);
    c.field("Enemy_3", &HeroAttackController::Enemy_3);
    c.op("PunchBtnPress", &HeroAttackController::PunchBtnPress);
    c.op("KickBtnPress", &HeroAttackController::KickBtnPress);
    c.sequence("Punching", &HeroAttackController::Punching);
    c.sequence("Kicking", &HeroAttackController::Kicking);
    c.flag("EnemyCounter1", &HeroAttackController::EnemyCounter1);
    c.check(&checkAttack);
});

}  // namespace
}  // namespace hc
