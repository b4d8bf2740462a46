/*
 * Logs a fixed message for controller contacts with tagged objects, and has the content check
 * report an object that could never receive such contacts.
 */
#include "props/attack.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"

namespace hc {

void attack::onControllerHit(const ControllerHit& hit) {
    if (const SceneObject* other = hit.other.get(); other && other->compareTag("enemy")) debugLog("enemy ganjaa");
}

namespace {

void checkAttack(const attack& a, std::vector<ContentError>& out) {
    // The lookup goes by registered class name, so the controller's header is not needed here.
    if (!a.object().getByName("CharacterController"))
        checks::problem(
            a, out, "", "no CharacterController on its object: nothing it touches is ever reported",
            "add a CharacterController to " + a.object().path() + " or put attack on the object that has one");
}

const Registration<attack> registration("attack", [](ClassBuilder<attack>& c) { c.check(&checkAttack); });

}  // namespace
}  // namespace hc
