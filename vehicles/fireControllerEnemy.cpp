/*
 * Fires shots from the position of the attack animation instead of a timer of its own. onFrame
 * watches the loop and starts Shoot, which makes the effect and holds isBulletFired up until its
 * wait ends. That flag belongs to the single gunner, so gunners don't block one another.
 */
#include "vehicles/fireControllerEnemy.h"

#include <cmath>

#include "flow/flags/TimeControllerFlags.h"
#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/World.h"

namespace hc {

void fireControllerEnemy::onStart() { fireRate = 0; }

void fireControllerEnemy::onFrame() {
    const Animator* animator = object().get<Animator>();
    if (!animator || !animator->getBool("isAttack1")) return;
    // Drops the completed loops and keeps the fraction: 3.97 becomes 0.97 and fires, 3.40 becomes
    // 0.40 and doesn't.
    const float loop = animator->normalizedTime() - std::floor(animator->normalizedTime());
    if (loop >= kFireAt && !isBulletFired && !TimeControllerFlags::isGamePaused) startSequence(Shoot(), "Shoot");
}

Sequence fireControllerEnemy::Shoot() {
    // Raised before the wait, since it is what stops onFrame from starting another shot meanwhile.
    isBulletFired = true;
    if (const SceneObject* muzzle = bulletPos.get()) {
        SceneObject* effect = chunks.empty() ? nullptr
                                             : world().instantiate(chunks, muzzle->position(), muzzle->rotation());
        // Emptied when no effect was made, so it doesn't keep pointing at an earlier shot.
        chunksclone = effect ? effect->ref() : ObjectRef();
        // The effect's life is separate from fireRate, so it can outlast the shot that made it.
        if (effect) world().destroy(effect, kEffectSeconds);
    }
    co_await wait(static_cast<float>(fireRate));
    isBulletFired = false;
}

namespace {

void check(const fireControllerEnemy& c, std::vector<ContentError>& out) {
    if (!c.bulletPos.get())
        checks::problem(c, out, "bulletPos", "bulletPos is not set (where shots are made)",
                        "set \"bulletPos\" to the muzzle object");
    if (c.chunks.empty())
        checks::problem(c, out, "chunks", "chunks is not set (the shot effect)",
                        "set \"chunks\" to the name of a shot-effect template");
    if (!c.object().get<Animator>())
        checks::problem(c, out, "", "the gunner has no Animator (its attack loop sets the rhythm)",
                        "add an Animator with the \"isAttack1\" flag");
}

const Registration<fireControllerEnemy> registration("fireControllerEnemy", [](ClassBuilder<fireControllerEnemy>& c) {
    c.field("isBulletFired", &fireControllerEnemy::isBulletFired);
    c.field("chunks", &fireControllerEnemy::chunks);
    c.field("chunksclone", &fireControllerEnemy::chunksclone);
    c.field("bulletPos", &fireControllerEnemy::bulletPos);
    c.field("fireRate", &fireControllerEnemy::fireRate);
    c.sequence("Shoot", &fireControllerEnemy::Shoot);
    c.check(&check);
});

}  // namespace
}  // namespace hc
