/*
 * Counts bullet hits on traffic and blows up the cars when the count runs out. Hits only lower
 * `trafficlife`; the explosion waits for onFrame(), where each car sees the count at 0 or below
 * and acts for itself. `trafficends` belongs to the single car and keeps it from exploding twice.
 */
#include "city/TrafficController.h"

#include "city/CharterScript.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

void TrafficController::onStart() {
    trafficends = false;
    // Three bullets use this up: 3, 2, 1, 0. Every car that starts sets the count back to 3.
    trafficlife = 3;
    dist = 0;
}

void TrafficController::onContactBegin(const Contact& contact) { onTriggerEnter(contact); }

void TrafficController::onTriggerEnter(const Contact& contact) {
    if (const SceneObject* other = contact.other.get(); other && other->compareTag("Bullet")) --trafficlife;
}

void TrafficController::onFrame() {
    if (trafficlife > 0 || trafficends) return;
    // Set before the work below, so a missing template or walker is logged once and not every
    // frame.
    trafficends = true;
    SceneObject& car = object();
    // Without a template the car still stops; only the effect is left out.
    if (blast.empty())
        debugLog("TrafficController on \"" + car.path() + "\": blast is not set (fix: name the explosion template)");
    else if (SceneObject* copy = world().instantiate(blast, car.position(), car.rotation()))
        world().destroy(copy, kBlastSeconds);
    if (auto* walker = car.get<CharterScript>()) walker->setEnabled(false);
    else
        debugLog("TrafficController on \"" + car.path() +
                 "\": no CharterScript to stop (fix: give the traffic car its route follower)");
}

namespace {

void check(const TrafficController& t, std::vector<ContentError>& out) {
    if (t.blast.empty())
        checks::problem(t, out, "blast", "blast is not set (the explosion shown when the traffic is destroyed)",
                        "set \"blast\" to the name of an explosion template, such as \"TrafficBlast\"");
    if (!t.object().get<CharterScript>())
        checks::problem(t, out, "", "the traffic car has no CharterScript (its drive, stopped when it explodes)",
                        "add a CharterScript with its route to " + t.object().path());
}

const Registration<TrafficController> registration("TrafficController", [](ClassBuilder<TrafficController>& c) {
    c.field("blast", &TrafficController::blast);
    c.field("trafficends", &TrafficController::trafficends);
    c.field("dist", &TrafficController::dist);
    c.flag("trafficlife", &TrafficController::trafficlife);
    c.check(&check);
});

}  // namespace
}  // namespace hc
