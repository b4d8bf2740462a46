/*
 * Reacts to a bullet by playing the explosion at the car and pushing its body upwards. Solid
 * contacts and trigger contacts take the same path, and nothing records a hit, so each further
 * bullet repeats the effect. The content check reports an empty blast name.
 */
#include "vehicles/BlastCarsController.h"

#include "platform/core/ClassRegistry.h"
#include "platform/physics/PhysicsBody.h"
#include "vehicles/VehicleScene.h"

namespace hc {

void BlastCarsController::onContactBegin(const Contact& contact) { onTriggerEnter(contact); }

void BlastCarsController::onTriggerEnter(const Contact& contact) {
    const SceneObject* other = contact.other.get();
    if (!other || !other->compareTag("Bullet")) return;
    SceneObject& self = object();
    vehicles::effectAt(*this, blast, self.position(), self.rotation(), kBlastSeconds);
    PhysicsBody* body = self.get<PhysicsBody>();
    // The body is created at the first hit and found again by get on later ones.
    if (!body) body = &self.add<PhysicsBody>();
    body->addForce(self.up() * kPush);
}

namespace {

void check(const BlastCarsController& c, std::vector<ContentError>& out) {
    if (!c.blast.empty()) return;
    out.push_back(ContentError::about(c, "blast", "blast is not set (the explosion when a bullet hits the car)",
                                      "set \"blast\" to the name of an explosion template"));
}

const Registration<BlastCarsController> registration("BlastCarsController", [](ClassBuilder<BlastCarsController>& c) {
    c.field("blast", &BlastCarsController::blast);
    c.check(&check);
});

}  // namespace
}  // namespace hc
