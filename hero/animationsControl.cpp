/*
 * Runs the hero's climbs, the alarm and his death by falling, driven by what he touches. Trigger
 * volumes are told apart by object name and start timed sequences that swap joysticks and play
 * clips, while surfaces under his controller are told apart by tag. The roof flag links the two:
 * climbing sets or clears it, and touching the floor while it is set kills him unless he is
 * flying. buttonsHidden_ records that the action buttons are to come back with the next surface
 * that is not water.
 */
#include "hero/animationsControl.h"

#include "flow/MissionOutcome.h"
#include "flow/SceneTraits.h"
#include "hero/HeroController.h"
#include "hero/JoystickEvent.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickFlightDriver.h"

namespace hc {

void animationsControl::onStart() {
    // The scene decides whether the hero begins on the roof, and so whether his first touch of the
    // floor can be a fall.
    roof = SceneTraits::of(world()).roofStart;
    B_death = false;
}

void animationsControl::crossFade(const char* clip) const {
    if (ClipPlayer* clips = get<ClipPlayer>()) clips->crossFade(clip);
}

void animationsControl::stopClips() const {
    // "run" and "walk" are the only looping clips; stopping either ends the current one.
    if (ClipPlayer* clips = get<ClipPlayer>(); clips && (clips->isPlaying("run") || clips->isPlaying("walk")))
        clips->stop();
}

void animationsControl::playSound(const SoundClip& clip) const {
    if (SoundSource* audio = get<SoundSource>()) {
        audio->clip = clip;
        audio->playOneShot(clip);
    }
}

// The names are matched exactly, so renaming a volume in the content disables it. Each recognised
// volume is switched off as it is used, which keeps it from firing again while it stays off.
void animationsControl::onTriggerEnter(const Contact& contact) {
    SceneObject* volume = contact.other.get();
    if (!volume) return;
    const std::string& name = volume->name();
    debugLog(name);
    if (name == "Wall1" || name == "Wall2") {
        const bool onto = name == "Wall1";
        volume->setActive(false);
        setShown(joystickup, false);
        startSequence(onto ? "co_Climb" : "co_Climb2");
        // Takes effect at once, while the climb sequence still has its half second to run: "Wall1"
        // puts him on the roof, "Wall2" takes him off it.
        roof = onto;
        setShown(buttons, true);
        // The buttons are visible again, so nothing is owed; a flag left set would make the next
        // dry surface show them even if something else had hidden them since.
        buttonsHidden_ = false;
    } else if (name == "alarm") {
        startSequence("alaramOn");
        setShown(warningsound, true);
        volume->setActive(false);
        wakeEnemies();
    } else if (name == "climbup1") {
        setShown(joystickorg, false);
        if (const SceneObject* pose = climb1Position.get()) {
            object().setPosition(pose->position());
            object().setRotation(pose->rotation());
        }
        stopClips();
        // Reads the scene's trait and not the roof flag. In a scene that starts on the roof,
        // reaching this volume means he has climbed down, so the floor no longer kills him.
        if (SceneTraits::of(world()).roofStart) {
            crossFade("climbstop");
            roof = false;
        } else {
            crossFade("idle");
        }
        setShown(joystickup, true);
        volume->setActive(false);
        setShown(buttons, false);
        buttonsHidden_ = true;  // until the next surface that is not water
    }
}

// Switches on the enemies the scene lists, then removes the decoys; the alarm box goes only where
// the scene asks for it.
void animationsControl::wakeEnemies() {
    const auto removeDecoys = [this] {
        setShown(Enemy1fake, false);
        setShown(Enemy2fake, false);
        setShown(Enemy3fake, false);
    };
    // Where the scene names nobody to wake, only the alarm itself goes off.
    const SceneTraits& traits = SceneTraits::of(world());
    if (traits.alarmWakes.empty()) return;
    const ObjectRef* const numbered[] = {&Enemy1, &Enemy2, &Enemy3, &Enemy4, &Enemy5, &Enemy6, &Enemy7, &Enemy8};
    // The scene's numbers count from 1, so 3 wakes Enemy3 at index 2. Numbers outside 1 to 8 are
    // skipped.
    for (int k : traits.alarmWakes)
        if (k >= 1 && k <= static_cast<int>(std::size(numbered))) setShown(*numbered[k - 1], true);
    if (traits.alarmBoxRemoved) setShown(alarm, false);
    removeDecoys();
}

void animationsControl::onControllerHit(const ControllerHit& hit) {
    const SceneObject* surface = hit.other.get();
    if (!surface) return;
    // Water hides the buttons and any other surface gives them back; buttons
    // that something else hid (the end of the mission, the hero's death) stay hidden.
    SceneObject* panel = buttons.get();
    if (surface->compareTag("Water")) {
        // The flag is set only when water really hid a visible panel; otherwise leaving the water
        // would reveal buttons hidden for another reason.
        if (panel && panel->activeSelf()) {
            panel->setActive(false);
            buttonsHidden_ = true;
        }
    } else if (buttonsHidden_) {
        if (panel) panel->setActive(true);
        buttonsHidden_ = false;
    }
    // Coming down in flight is a landing, not a fall: he has left the roof.
    if (surface->compareTag("floor") && roof && !B_death && heroFlying()) {
        // With the flag cleared, later steps on the floor are harmless too. This case has to come
        // before the fall below, whose test would also match.
        roof = false;
        return;
    }
    if (surface->compareTag("floor") && roof && !B_death) {
        setShown(buttons, false);
        // Cancels any pending return of the buttons, so no surface touched after death brings them
        // back.
        buttonsHidden_ = false;
        // Set before the sequence starts, so further contacts with the floor do not start the
        // death again.
        B_death = true;
        playSound(fall);
        startSequence("death");
    }
}

// Flight can come from either of two sources: the shared flag, or a flight driver on the hero that
// is both enabled and flying.
bool animationsControl::heroFlying() const {
    if (HeroController::isFlying) return true;
    const JoystickFlightDriver* flight = object().get<JoystickFlightDriver>();
    return flight && flight->enabled() && flight->flying();
}

void animationsControl::onContactBegin(const Contact& contact) {
    if (const SceneObject* other = contact.other.get()) debugLog(other->name());
}

Sequence animationsControl::co_Climb() {
    setShown(joystickfake, true);
    crossFade("jumpStand");
    object().setPosition(object().position() + Vec3(1.5f, 1.5f, 0));
    co_await wait(0.5f);
    setShown(joystickfake, false);
    setShown(joystickorg, true);
}

// Unlike co_Climb, it leaves the hero where he is and only swaps the joysticks around the pause.
Sequence animationsControl::co_Climb2() {
    setShown(joystickfake, true);
    crossFade("idle");
    co_await wait(0.5f);
    setShown(joystickfake, false);
    setShown(joystickorg, true);
}

// Takes the controls away before the first wait, then plays the fall and opens the failure dialog
// 5.2 s after the start (0.2 s, then 5 s). Disabling JoystickEvent also ends its subscriptions, so
// the stick no longer changes the hero's state.
Sequence animationsControl::death() {
    setShown(joystickorg, false);
    if (SceneObject* camera = MainCamera.get())
        if (JoystickEvent* joystick = camera->get<JoystickEvent>()) joystick->setEnabled(false);
    stopClips();
    crossFade("dieforward");
    playSound(fall);
    co_await wait(0.2f);
    playSound(deathsound);
    co_await wait(5);
    MissionOutcome::failure().on(MainCamera.get()).keepingTime().open(*this);
}

// One blink lasts 0.7 s, 0.2 s shown and 0.5 s hidden, so the whole run takes kAlarmBlinks times
// that and ends with the sign hidden.
Sequence animationsControl::alaramOn() {
    for (int i = 0; i < kAlarmBlinks; ++i) {
        setShown(warning, true);
        co_await wait(0.2f);
        setShown(warning, false);
        co_await wait(0.5f);
    }
}

namespace {

// The clip and sound helpers skip a missing component without a word, so its absence is reported
// here as a content error.
void checkSurroundings(const animationsControl& a, std::vector<ContentError>& out) {
    using namespace checks;
    const SceneObject& self = a.object();
    if (!self.getByName("ClipPlayer"))
        problem(a, out, "", "the hero has no ClipPlayer (\"jumpStand\", \"climbstop\", \"dieforward\", \"idle\")",
                "add a ClipPlayer with those clips to " + self.path());
    if (!self.getByName("SoundSource"))
        problem(a, out, "", "the hero has no SoundSource for the fall sounds", "add a SoundSource to " + self.path());
}

const Registration<animationsControl> registration("animationsControl", [](ClassBuilder<animationsControl>& c) {
    c.field("joystickup", &animationsControl::joystickup, required("the climbing joystick"));
    c.field("joystickfake", &animationsControl::joystickfake, required("the joystick shown during a climb"));
    c.field("joystickorg", &animationsControl::joystickorg, required("the movement joystick"));
    c.field("climb1Position", &animationsControl::climb1Position, required("the pose at the foot of the wall"));
    c.field("fall", &animationsControl::fall);
    c.field("deathsound", &animationsControl::deathsound);
    c.field("MainCamera", &animationsControl::MainCamera,
            required("the failure dialog of a roof fall").carrying("GameDialogs", "the failure dialog of a roof fall"));
    c.field("buttons", &animationsControl::buttons, required("the action buttons hidden in water"));
    c.field("alarm", &animationsControl::alarm);
    c.field("Enemy1", &animationsControl::Enemy1);
    c.field("Enemy2", &animationsControl::Enemy2);
    c.field("Enemy3", &animationsControl::Enemy3);
    c.field("Enemy4", &animationsControl::Enemy4);
    c.field("Enemy5", &animationsControl::Enemy5);
    c.field("Enemy6", &animationsControl::Enemy6);
    c.field("Enemy7", &animationsControl::Enemy7);
    c.field("Enemy8", &animationsControl::Enemy8);
    c.field("Enemy1fake", &animationsControl::Enemy1fake);
    c.field("Enemy2fake", &animationsControl::Enemy2fake);
    c.field("Enemy3fake", &animationsControl::Enemy3fake);
    c.field("warning", &animationsControl::warning, required("the blinking alarm sign"));
    c.field("warningsound", &animationsControl::warningsound, required("the alarm sound"));
    // These names are the strings passed to startSequence above; a rename has to change both.
    c.sequence("co_Climb", &animationsControl::co_Climb);
    c.sequence("co_Climb2", &animationsControl::co_Climb2);
    c.sequence("death", &animationsControl::death);
    c.sequence("alaramOn", &animationsControl::alaramOn);
    c.flag("roof", &animationsControl::roof);
    c.flag("B_death", &animationsControl::B_death);
    c.check(&checkSurroundings);
});

}  // namespace
}  // namespace hc
