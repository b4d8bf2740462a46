/*
 * Pushes objects tagged "things" when the character controller runs into them.
 */
#include "flow/mainscenehero.h"

#include "platform/core/ClassRegistry.h"
#include "platform/physics/PhysicsBody.h"

namespace hc {

void mainscenehero::onControllerHit(const ControllerHit& hit) {
    SceneObject* other = hit.other.get();
    if (!other || !other->compareTag("things")) return;
    // The push follows the hero's facing, not the contact direction; an object without a body
    // stays put.
    if (PhysicsBody* body = other->get<PhysicsBody>()) body->addForce(object().forward() * kPushForce);
}

static const Registration<mainscenehero> registration("mainscenehero", nullptr);

}  // namespace hc
