/*
 * Runs the hero's flight and a small rescue task side by side. For the flight, flybtnFun lifts the
 * hero and onFrame compares his height with the limit on every frame, choosing the controls and
 * the cue for the follow camera. The rescue goes through collisions: touching the person reveals
 * the drop-off, and entering the drop-off starts the success sequence. The two halves share no
 * state.
 */
#include "hero/supermanFlying.h"

#include "flow/MissionOutcome.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace hc {

// Clearing the latch makes the first frame below the flight height count as a landing, so a hero
// who starts on the ground gets the idle clip and the start cue.
void supermanFlying::onStart() { herofly = false; }

// Without a follow camera the cue is dropped and the flight goes on.
void supermanFlying::cue(const char* message) const {
    if (SceneObject* camera = mainCamera2.get()) camera->sendMessageUpwards(message);
}

void supermanFlying::crossFade(const char* clip) const {
    if (ClipPlayer* clips = get<ClipPlayer>()) clips->crossFade(clip);
}

// The two sides of the limit behave differently. At or above it the flight cue is sent on every
// frame; below it the button and joystick are set on every frame, but the idle clip and start cue
// come only once per descent.
void supermanFlying::onFrame() {
    if (object().position().y >= kFlightHeight) {
        cue("f_herofly");
        // Re-arms the latch, so the next drop below the limit sends the landing cue again.
        herofly = false;
        debugLog("up");
        return;
    }
    setShown(flybtn, true);
    setShown(joystick2, false);
    if (!herofly) {
        crossFade("idle");
        cue("f_herostart");
        herofly = true;
    }
    debugLog("down");
}

// The lift alone does not make him fly; the next height check decides. From 708 he reaches 718 and
// stays up, while from 700 he reaches 710, still under 715, and onFrame brings the button back and
// hides the joystick again.
void supermanFlying::flybtnFun() {
    crossFade("flying");
    object().setPosition(object().position() + Vec3(0, kLift, 0));
    setShown(joystick2, true);
    setShown(flybtn, false);
}

// The person is recognised by the name of the object touched, while the objects swapped are the
// ones set in content; checkFlight reports a person1 whose name does not match.
void supermanFlying::onControllerHit(const ControllerHit& hit) {
    const SceneObject* other = hit.other.get();
    if (!other || other->name() != "person1") return;
    setShown(person1, false);
    setShown(person2, true);
    setShown(destination, true);
}

void supermanFlying::onTriggerEnter(const Contact& contact) {
    // Only the drop-off of this task counts: a scene may hold other triggers of the
    // same name (a car stop), and walking into one of those rescues nobody.
    const SceneObject* other = contact.other.get();
    if (other && other->name() == "destination" && other == destination.get()) startOnce("lvlComlete");
}

Sequence supermanFlying::lvlComlete() {
    co_await wait(1);
    MissionOutcome::success().on(mainCamera1.get()).open(*this);
}

namespace {

// Holds the content to what the two contact handlers need: the exact names they compare, a solid
// collider on the person, who is met by bumping into him, and a trigger collider on the drop-off,
// which is entered.
void checkFlight(const supermanFlying& f, std::vector<ContentError>& out) {
    using namespace checks;
    // The hero meets the two by name: a person or a drop-off named otherwise is never reached.
    if (const SceneObject* p = require(f, out, "person1", f.person1, "the person to rescue")) {
        if (p->name() != "person1")
            problem(f, out, "person1", p->path() + " is not named \"person1\", so touching it rescues nobody",
                    "name the person to rescue \"person1\"");
        const Collider* body = p->get<Collider>();
        if (!body || body->isTrigger)
            problem(f, out, "person1", p->path() + " has no solid collider for the hero to touch",
                    "give " + p->path() + " a BoxCollider that is not a trigger");
    }
    if (const SceneObject* d = require(f, out, "destination", f.destination, "the drop-off point")) {
        if (d->name() != "destination")
            problem(f, out, "destination",
                    d->path() + " is not named \"destination\", so entering it completes nothing",
                    "name the drop-off \"destination\"");
        const Collider* zone = d->get<Collider>();
        if (!zone || !zone->isTrigger)
            problem(f, out, "destination", d->path() + " has no trigger collider for the hero to enter",
                    "give " + d->path() + " a BoxCollider with \"isTrigger\": true");
    }
    if (!f.object().getByName("ClipPlayer"))
        problem(f, out, "", "the hero has no ClipPlayer (the \"idle\" and \"flying\" clips)",
                "add a ClipPlayer with those clips to " + f.object().path());
}

const Registration<supermanFlying> registration("supermanFlying", [](ClassBuilder<supermanFlying>& c) {
    c.field("joystick2", &supermanFlying::joystick2, required("the flight joystick"));
    c.field("flybtn", &supermanFlying::flybtn, required("the fly button"));
    c.field("mainCamera1", &supermanFlying::mainCamera1,
            required("opens the success dialog").carrying("GameDialogs", "the success dialog"));
    c.field("mainCamera2", &supermanFlying::mainCamera2, required("the follow camera that hears the flight cues"));
    // person1 and destination carry no required() here because checkFlight already asks for them.
    c.field("person1", &supermanFlying::person1);
    c.field("person2", &supermanFlying::person2, required("the rescued person"));
    c.field("destination", &supermanFlying::destination);
    c.op("flybtnFun", &supermanFlying::flybtnFun);
    c.sequence("lvlComlete", &supermanFlying::lvlComlete);
    c.flag("herofly", &supermanFlying::herofly);
    c.check(&checkFlight);
});

}  // namespace
}  // namespace hc
