/*
 * Watches three ways to lose a mission: the hero's own health, the citizens' counter and the
 * traffic's counter. onStart refills the health and collects the objects that own the two
 * counters; onFrame then redraws the bar and tests all three. Each failure has its own named
 * sequence, and all of them run through fail(), which hides the controls, waits and opens the
 * dialog.
 */
#include "hero/herohealth.h"

#include "city/CitizensController.h"
#include "city/TrafficController.h"
#include "flow/MissionOutcome.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

// Keeps references to the owners' objects rather than component pointers, because counts() looks
// at them again on later frames, when an object may be gone.
template <class Owner>
void herohealth::gather(Counted& counted, const Scene& scene) {
    counted.owners.clear();
    counted.live = false;
    for (const Owner* owner : scene.findAll<Owner>()) counted.owners.emplace_back(&owner->object());
}

// Latches: the first started owner sets live and the list is dropped, so later calls return at
// once, even if that owner has since disappeared. Until then each call searches the list again.
template <class Owner>
bool herohealth::counts(Counted& counted) {
    if (counted.live) return true;
    for (const ObjectRef& ref : counted.owners)
        if (const SceneObject* o = ref.get())
            if (const Owner* owner = o->get<Owner>(); owner && owner->started()) {
                counted.live = true;
                counted.owners.clear();
                return true;
            }
    return false;
}

// lifeEnd outlives a scene, so it has to be cleared here or a new level would begin with the hero
// marked dead.
void herohealth::onStart() {
    lifecount = 1;
    lifeEnd = false;
    gather<CitizensController>(citizens_, scene());
    gather<TrafficController>(traffic_, scene());
}

void herohealth::onFrame() {
    // Exactly 0 still draws an empty bar and the hero lives. Below 0 the bar is no longer updated:
    // a drop from 0.1 to -0.2 leaves it showing 0.1.
    if (lifecount >= 0) {
        if (Image* bar = healthbar.get()) bar->setFill(lifecount);
    } else {
        lifeEnd = true;
        setShown(buttons, false);
        setShown(joystick, false);
        startOnce("lvlfailed");
    }
    if (counts<CitizensController>(citizens_) && CitizensController::citizenslife <= 0) startOnce("lvlfailed1");
    if (counts<TrafficController>(traffic_) && TrafficController::trafficlife <= 0) startOnce("lvlfailed2");
}

// message is held as a bare pointer across both waits, so callers must pass text that outlives the
// sequence, as string literals do. Null means no explanation, and killmessage is then left
// untouched.
Sequence herohealth::fail(const char* message) {
    co_await wait(0.01f);
    setShown(buttons, false);
    setShown(joystick, false);
    setShown(pausebtn, false);
    setShown(carcontrols, false);
    co_await wait(3);
    if (message) {
        if (WorldText* text = killmessage.get()) {
            text->object().setActive(true);
            text->text = message;
        }
    }
    MissionOutcome::failure().on(&object()).open(*this);
}

Sequence herohealth::lvlfailed() { return fail(nullptr); }
Sequence herohealth::lvlfailed1() { return fail("You Shot on Citizen !"); }
Sequence herohealth::lvlfailed2() { return fail("You Shot on Traffic !"); }

namespace {

void checkHealth(const herohealth& h, std::vector<ContentError>& out) {
    using namespace checks;
    if (!h.object().getByName("GameDialogs"))
        problem(h, out, "", "no GameDialogs beside herohealth (the failure dialog it opens)",
                "add GameDialogs to " + h.object().path());
}

const Registration<herohealth> registration("herohealth", [](ClassBuilder<herohealth>& c) {
    c.field("lifecount", &herohealth::lifecount);
    c.field("buttons", &herohealth::buttons, required("hidden on failure"));
    c.field("pausebtn", &herohealth::pausebtn, required("hidden on failure"));
    c.field("carcontrols", &herohealth::carcontrols,
            required("the vehicle's controls, hidden on a failure while driving")
                .when(checks::inScenesWithAny({"CarController", "TankController"})));
    c.field("joystick", &herohealth::joystick, required("hidden on failure"));
    c.field("healthbar", &herohealth::healthbar,
            required("shows the health").carrying("Image", "its fill amount is the health"));
    c.field("killmessage", &herohealth::killmessage,
            required("says why shooting a citizen or the traffic failed the mission")
                .carrying("WorldText", "the message's text")
                .when(checks::inScenesWithAny({"CitizensController", "TrafficController"})));
    c.sequence("lvlfailed", &herohealth::lvlfailed);
    c.sequence("lvlfailed1", &herohealth::lvlfailed1);
    c.sequence("lvlfailed2", &herohealth::lvlfailed2);
    c.flag("lifeEnd", &herohealth::lifeEnd);
    c.check(&checkHealth);
});

}  // namespace
}  // namespace hc
