/*
 * Turns a bullet hit on a citizen into its death: the walk stops, the death clip fades in, the
 * life count drops and the kill message appears. Contacts and trigger entries take the same path
 * through onTriggerEnter(), which does all the work. The parts it needs are looked up at the
 * moment of the hit, and a missing clip player or message is logged without holding up the
 * remaining steps. The content check looks for the walker and the death clip ahead of time.
 */
#include "city/CitizensController.h"

#include <algorithm>

#include "city/CharterScript.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace hc {

void CitizensController::onStart() { citizenslife = 1; }

void CitizensController::onContactBegin(const Contact& contact) { onTriggerEnter(contact); }

void CitizensController::onTriggerEnter(const Contact& contact) {
    const SceneObject* other = contact.other.get();
    if (!other || !other->compareTag("Bullet")) return;
    // A missing walker is passed over silently here; check() is what reports it.
    if (auto* walker = object().get<CharterScript>()) walker->setEnabled(false);
    if (auto* clips = object().get<ClipPlayer>()) clips->crossFade("death");
    else
        debugLog("CitizensController on \"" + object().path() +
                 "\": no ClipPlayer to play \"death\" (fix: add one with the clip)");
    // The first bullet takes the count from 1 to 0. There is no floor, so a second bullet on the
    // same citizen gives -1.
    --citizenslife;
    if (Label* message = killmessage.get()) {
        message->object().setActive(true);
        message->text = "You Shot on Citizen !";
    } else {
        debugLog("CitizensController on \"" + object().path() +
                 "\": killmessage is not set (fix: point it at the kill-message text)");
    }
}

namespace {

void check(const CitizensController& c, std::vector<ContentError>& out) {
    const auto* clips = c.object().get<ClipPlayer>();
    // The null test comes first, so a citizen without a ClipPlayer gets the same report as one
    // whose player lacks the clip.
    const bool hasDeath = clips && std::find(clips->clips.begin(), clips->clips.end(), "death") != clips->clips.end();
    if (!hasDeath)
        checks::problem(c, out, "", "the citizen has no clip \"death\" to fall with when shot",
                        "give " + c.object().path() + " a ClipPlayer whose clips include \"death\"");
    if (!c.object().get<CharterScript>())
        checks::problem(c, out, "", "the citizen has no CharterScript (the walk a shot stops)",
                        "add a CharterScript with its route to " + c.object().path());
}

const Registration<CitizensController> registration("CitizensController", [](ClassBuilder<CitizensController>& c) {
    c.field("killmessage", &CitizensController::killmessage,
            required("the on-screen text shown when a citizen is shot"));
    c.flag("citizenslife", &CitizensController::citizenslife);
    c.check(&check);
});

}  // namespace
}  // namespace hc
