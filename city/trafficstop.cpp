/*
 * Switches off a car's drive when the hero's body touches it. Solid contacts and trigger entries
 * end in one handler, which filters by object name and then disables the CharterScript found at or
 * above this object. The content check makes the same search, so a car without that script is
 * reported there as well.
 */
#include "city/trafficstop.h"

#include "city/CharterScript.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace hc {

void trafficstop::onContactBegin(const Contact& contact) { touched(contact); }

void trafficstop::onTriggerEnter(const Contact& contact) { touched(contact); }

void trafficstop::touched(const Contact& contact) {
    const SceneObject* other = contact.other.get();
    // The name must match in full, so a touch by an object with another name leaves the car
    // driving.
    if (!other || other->name() != "Hero Player") return;
    if (auto* walker = object().getInParent<CharterScript>()) walker->setEnabled(false);
    else
        debugLog("trafficstop on \"" + object().path() +
                 "\": no CharterScript here or above (fix: put it on a traffic car or its part)");
}

namespace {

void check(const trafficstop& t, std::vector<ContentError>& out) {
    if (!t.object().getInParent<CharterScript>())
        checks::problem(t, out, "", "no CharterScript on this object or above it (the drive a touch stops)",
                        "put the trafficstop on a traffic car or one of its parts");
}

const Registration<trafficstop> registration("trafficstop", [](ClassBuilder<trafficstop>& c) { c.check(&check); });

}  // namespace

}  // namespace hc
