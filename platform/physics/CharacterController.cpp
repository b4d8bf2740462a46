/*
 * Connects the character component to the physics scene, which performs the actual sweep and
 * slide. simpleMove turns a velocity into a displacement with gravity and passes it to move, which
 * measures how far the object really got.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

void CharacterController::move(const Vec3& delta) {
    if (!isActiveAndEnabled()) return;
    const Vec3 before = object().position();
    scene().physics().moveCharacter(*this, delta);
    const float dt = world().time().deltaTime;
    // Taken from the distance actually covered, so a character blocked by a wall reports less than
    // it asked for. A zero time step gives zero instead of a division by zero.
    velocity_ = dt > 0 ? (object().position() - before) / dt : Vec3(0);
}

void CharacterController::simpleMove(const Vec3& v) {
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    // fallSpeed_ is positive downwards and restarts from 0 on the ground. With dt 0.02 the first
    // airborne call gives 0.196 m/s, a drop of about 4 mm. The y of `v` is ignored. On the ground
    // the extra 5 cm downwards keeps the capsule pressed to it over small dips.
    fallSpeed_ = grounded_ ? 0 : fallSpeed_ + 9.81f * dt;
    move(Vec3(v.x * dt, -fallSpeed_ * dt - (grounded_ ? 0.05f : 0), v.z * dt));
}

void CharacterController::onEnable() { scene().physics().addCharacter(*this); }
void CharacterController::onDisable() { scene().physics().removeCharacter(*this); }
void CharacterController::onDestroy() { scene().physics().removeCharacter(*this); }

static const Registration<CharacterController> registration("CharacterController",
                                                            [](ClassBuilder<CharacterController>& c) {
                                                                c.field("center", &CharacterController::center);
                                                                c.field("radius", &CharacterController::radius);
                                                                c.field("height", &CharacterController::height);
                                                                c.field("stepOffset", &CharacterController::stepOffset);
                                                                c.field("slopeLimit", &CharacterController::slopeLimit);
                                                            });

}  // namespace hc
