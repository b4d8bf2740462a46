/*
 * Takes damage off an object's hit points and carries out its death. ApplyDamage plays a hit
 * sound, lowers HP and starts the fire; the hit that brings HP to 0 or less sets dead_, sends
 * OnDead and calls Dead, which leaves the effect copy and destroys the object.
 */
#include "aircombat/DamageManager.h"

#include <string>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/flight/FlightMessages.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/services/Audio.h"

namespace hc {

void DamageManager::onStart() {
    // Whatever HPmax held before is replaced, so the half-health mark follows the HP the object
    // starts with.
    HPmax = HP;
    if (Particles* fire = OnFireParticle.get()) fire->stop();
}

void DamageManager::onFrame() {
    if (WorldText* text = health.get()) text->text = std::to_string(HP);
}

void DamageManager::ApplyDamage(int amount, ObjectRef owner) {
    // Below 0 the object is dead already; so is one that reached exactly 0 this
    // frame and is still waiting to be removed: it dies (and scores) once.
    if (HP < 0 || dead_) return;
    if (!HitSound.empty()) {
        const int pick = randomRange(0, static_cast<int>(HitSound.size()));
        world().service<Audio>().playAtPoint(HitSound[static_cast<std::size_t>(pick)].name, object().position());
    }
    HP -= amount;
    // With HPmax 100 the mark is 50: at 50 HP there is no fire yet, at 49 it plays.
    if (Particles* fire = OnFireParticle.get(); fire && HP < static_cast<int>(HPmax * 0.5f)) fire->play();
    if (HP <= 0) {
        // Set before the message goes out, so a hit dealt by an OnDead handler is ignored instead
        // of starting a second death.
        dead_ = true;
        sendFlightMessage(object(), "OnDead", {Value(owner)}, false, true);
        Dead();
    }
}

void DamageManager::Dead() {
    SceneObject& self = object();
    if (!Effect.empty()) {
        if (SceneObject* copy = world().instantiate(Effect, self.position(), self.rotation())) {
            const PhysicsBody* mine = get<PhysicsBody>();
            // The wreck takes over speed and spin only when both objects have a physics body.
            if (PhysicsBody* its = copy->get<PhysicsBody>(); mine && its) {
                its->setVelocity(mine->velocity());
                Quat spin(randomRange(-1.0f, 1.0f), randomRange(-1.0f, 1.0f), randomRange(-1.0f, 1.0f),
                          randomRange(-1.0f, 1.0f));
                // Four random parts can all fall close to 0, where normalizing would divide by
                // almost nothing; the identity rotation is used then.
                spin = glm::length(spin) > 1e-3f ? glm::normalize(spin) : Quat(1, 0, 0, 0);
                its->addTorque(eulerFromQuat(spin) * static_cast<float>(randomRange(100, 2000)));
            }
        }
    }
    world().destroy(&self);
}

static const Registration<DamageManager> registration("DamageManager", [](ClassBuilder<DamageManager>& c) {
    c.field("HitSound", &DamageManager::HitSound);
    c.field("Effect", &DamageManager::Effect);
    c.field("HP", &DamageManager::HP);
    c.field("health", &DamageManager::health);
    c.field("HPmax", &DamageManager::HPmax);
    c.field("OnFireParticle", &DamageManager::OnFireParticle);
    c.op("ApplyDamage", &DamageManager::ApplyDamage);
});

}  // namespace hc
