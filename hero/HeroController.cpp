/*
 * Drives the hero's fights, flight, cash and level end. Each frame onFrame tests the kill target,
 * rebuilds the enemy lists and lets every enemy attacking at close range drain the health kept on
 * the main camera. The strike buttons all go through strike(), which plays a state, turns the hero
 * using those lists and arms the limb volumes; a contact that begins during an action state then
 * becomes a blow on the enemy. Fly_Girl starts a flight that ends when the controller touches the
 * ground. Camera changes are sent as messages through cue(), and the timed parts run as sequences
 * started by name.
 */
#include "hero/HeroController.h"

#include <string>

#include "enemies/EnemyController.h"
#include "flow/MissionOutcome.h"
#include "flow/SceneTraits.h"
#include "hero/JoystickEvent.h"
#include "hero/TargetDefiner.h"
#include "hero/herohealth.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickCharacterDriver.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/services/PrefStore.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Line.h"

namespace hc {

namespace {

// Both enemy tags count for contacts; onFrame keeps them in separate lists.
bool isEnemy(const SceneObject& o) { return o.compareTag("Enemy") || o.compareTag("BEnemy"); }

// The close range of an enemy: its navigation agent's stopping distance (none without an agent).
std::optional<float> closeRangeOf(const SceneObject& enemy) {
    const NavAgent* agent = enemy.get<NavAgent>();
    if (!agent) return std::nullopt;
    return agent->stoppingDistance;
}

// Accepts null, so callers can pass child() or a lookup result straight in; an object without a
// Line is left alone too.
void setLineShown(const SceneObject* beam, bool shown) {
    if (!beam) return;
    if (Line* line = beam->get<Line>()) line->setEnabled(shown);
}

constexpr float kDrainPerSecond = 0.005f;  // health one attacking enemy takes per second
constexpr float kTakeOffHeight = 10;       // units the take-off lifts the hero
constexpr float kLookDown = 0.03f;         // a strike aims this far below the enemy's origin

}  // namespace

// One strike button: the animator state it plays, the limbs it arms, the limb its sound comes from.
struct HeroController::StrikeMove {
    const char* state;
    bool rightPunch, leftPunch, rightKick, leftKick;
    // Names one of the limb fields rather than an object, so a button can list it as a constant
    // and strike() looks up the limb set on this hero when it runs.
    ObjectRef HeroController::*soundFrom;
    bool clearsReact;   // sets "isReact" false (every strike but the flying one)
    bool flyingExtras;  // the flying strike's camera cues in the even scenes
};

// Clears the counters and flags of the last run, takes the Animator from the hero's own object and
// lets deathReaction work once more.
void HeroController::onStart() {
    aniControl = false;
    isFlying = false;
    camchangecount = 0;
    KilledEnemyCount = 0;
    carcount = 0;
    vehicletaken = 0;
    ispointing = true;
    animator = get<Animator>();
    deadHandled_ = false;
}

Animator* HeroController::heroAnimator() const { return animator.get(); }

// Looks the camera up by tag at every call and sends the message upwards from it; with no object
// tagged "maincamera2" the cue is dropped.
void HeroController::cue(std::string_view message) const {
    if (SceneObject* camera = scene().findWithTag("maincamera2")) camera->sendMessageUpwards(message);
}

void HeroController::onFrame() {
    Animator* anim = heroAnimator();
    // 1. The mission's kill target.
    if (const std::optional<int> target = SceneTraits::of(world()).killTarget; target && KilledEnemyCount >= *target) {
        if (anim) {
            anim->setBool("isReact", false);
            anim->setBool("isidle", true);
        }
        startOnce("LevelComplete");
    }

    // 2. The kill counter and the enemies present.
    if (Label* label = KilledEnemies.get()) label->text = std::to_string(KilledEnemyCount);
    // Both lists are made afresh every frame, so new, destroyed or retagged enemies need no
    // bookkeeping. strike() reads the lists as the last frame left them.
    enemies.clear();
    for (SceneObject* o : scene().findAllWithTag("Enemy")) enemies.emplace_back(o);
    benemies.clear();
    for (SceneObject* o : scene().findAllWithTag("BEnemy")) benemies.emplace_back(o);

    // 3. Enemies attacking at close range.
    SceneObject* camera = scene().findWithTag("MainCamera");
    // An enemy is first handled as an attacker and then, once lifeEnd is set, by deathReaction.
    // The order matters: closeRange sets "isReact" true, and the death handling after it sets it
    // false.
    for (const std::vector<ObjectRef>* list : {&enemies, &benemies})
        for (const ObjectRef& ref : *list)
            if (SceneObject* enemy = ref.get()) {
                closeRange(*enemy, camera);
                if (herohealth::lifeEnd) deathReaction(*enemy);
            }
}

// Acts only on an enemy that has a navigation agent, stands within its stopping distance and is in
// its "attack" state. It then makes the hero react, drains health, switches on the enemy's voice
// and stops its running flag.
void HeroController::closeRange(SceneObject& enemy, SceneObject* camera) {
    const std::optional<float> range = closeRangeOf(enemy);
    if (!range) return;  // not an enemy the content equipped: nothing to react to
    // A distance equal to the stopping distance still counts as close, which matters because an
    // agent that has arrived stands at about that distance.
    if (glm::distance(enemy.position(), object().position()) > *range) return;
    Animator* enemyAnimator = enemy.get<Animator>();
    if (!enemyAnimator || !enemyAnimator->isState("attack")) return;
    if (Animator* anim = heroAnimator()) {
        anim->setBool("isReact", true);
        anim->setBool("isidle", false);
    }
    // Scaled by the frame time, so the loss does not depend on the frame rate, and called per
    // enemy, so attackers add up: three of them take 0.015 per second. Without a herohealth on the
    // camera nothing is drained.
    if (herohealth* health = camera ? camera->get<herohealth>() : nullptr)
        health->lifecount -= kDrainPerSecond * world().time().deltaTime;
    // The voice is expected on child 1 of the enemy; an enemy without that child or its
    // SoundSource attacks silently.
    if (SceneObject* voice = enemy.child(1))
        if (SoundSource* sound = voice->get<SoundSource>()) sound->setEnabled(true);
    enemyAnimator->setBool("isRunning", false);
}

// The hero's life has ended while this enemy attacks him: the hero drops, the enemy stops.
void HeroController::deathReaction(SceneObject& enemy) {
    Animator* enemyAnimator = enemy.get<Animator>();
    if (!enemyAnimator || !enemyAnimator->isState("attack")) return;
    // The hero's part must happen once though several enemies may be attacking; the lines after
    // this block still run for each of them.
    if (!deadHandled_) {
        deadHandled_ = true;
        // The new tag replaces the hero's old one, so lookups by the old tag no longer find him.
        object().setTag("playerdead");
        if (Animator* anim = heroAnimator()) {
            anim->setBool("isDead", true);
            anim->setBool("isReact", false);
            anim->setBool("isidle", false);
        }
        if (CapsuleCollider* capsule = get<CapsuleCollider>()) capsule->setEnabled(false);
        if (CharacterController* controller = get<CharacterController>()) controller->setEnabled(false);
        setLineShown(object().child(4), false);
    }
    // Leaving the "attack" state also ends this enemy's part: on later frames the test at the top
    // turns it away until it attacks again.
    enemyAnimator->play("idle");
    enemyAnimator->setBool("isAttack1", false);
    enemyAnimator->setBool("isRunning", false);
    enemyAnimator->setBool("isWalking", false);
}

// --- touches ---------------------------------------------------------------

void HeroController::onControllerHit(const ControllerHit& hit) {
    SceneObject* other = hit.other.get();
    if (!other) return;
    if (other->compareTag("Cash")) {
        // The controller can report the same object more than once in a frame, and without this
        // test its value would be added twice.
        if (other->destroyed()) return;  // already collected this frame
        if (SoundSource* sound = other->get<SoundSource>()) sound->playOneShot(cashcollection);
        PrefStore& prefs = world().prefs();
        // Adds to the stored total, which counts as 0 when none is saved: with 120 stored and a
        // cashvalue of 50, 170 is written back.
        prefs.setInt("myCash", prefs.getInt("myCash", 0) + cashvalue);
        world().destroy(other);
        return;
    }
    if (other->compareTag("ground") && isFlying) {
        // Cleared first, so later ground touches, which go on while he walks, skip this block.
        isFlying = false;
        setButtonsForFlight(false);
        setShown(cashbar, false);
        if (Animator* anim = heroAnimator()) anim->play("idle");
        // Puts back the gravity that Fly_Girl saved; without it he would keep gliding on foot.
        if (JoystickCharacterDriver* driver = get<JoystickCharacterDriver>()) driver->gravity = footGravity_;
        cue("SetTar2");
    }
}

void HeroController::setButtonsForFlight(bool flying) {
    SceneObject* group = btns.get();
    if (!group) return;
    // Children 0 to 5 and 7 are the buttons used on foot, child 6 the one for flight, so one set
    // is hidden whenever the other is shown. A child that is not there is skipped.
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 7})
        if (SceneObject* b = group->child(i)) b->setActive(!flying);
    if (SceneObject* b = group->child(6)) b->setActive(flying);
}

// --- strikes ---------------------------------------------------------------

void HeroController::onContactBegin(const Contact& contact) { strikeContact(contact); }
// Forwards to strikeContactEnd, as onContactBegin does to strikeContact.
void HeroController::onContactEnd(const Contact& contact) { strikeContactEnd(contact); }

// Turns a touch into a blow, but only while the Animator found by getInParent is in a state tagged
// "Action"; brushing against an enemy while walking or idle does no harm.
void HeroController::strikeContact(const Contact& contact) {
    SceneObject* enemy = contact.other.get();
    if (!enemy || !isEnemy(*enemy)) return;
    const Animator* anim = object().getInParent<Animator>();
    if (!anim || !anim->hasTag("Action")) return;
    // Pose and sound come before the EnemyController test, so an enemy without one still flinches
    // but takes no blow, and the log names it.
    if (Animator* enemyAnimator = enemy->get<Animator>()) enemyAnimator->play("hit");
    if (SoundSource* sound = enemy->get<SoundSource>()) sound->playOneShot(hitsound);
    EnemyController* controller = enemy->get<EnemyController>();
    if (!controller) {
        debugLog("HeroController: \"" + enemy->path() + "\" is tagged " + enemy->tag() +
                 " but has no EnemyController; give it one in its content");
        return;
    }
    controller->takeBlow();
    debugLog("Hit with " + enemy->name());
}

void HeroController::strikeContactEnd(const Contact& contact) {
    SceneObject* enemy = contact.other.get();
    if (!enemy || !isEnemy(*enemy)) return;
    // Switches off the capsule on this component's own object. Unlike strikeContact it does not
    // ask which state the animator is in.
    if (CapsuleCollider* capsule = get<CapsuleCollider>()) capsule->setEnabled(false);
}

// Shared body of the five strike buttons. It plays the state, turns the hero, arms the limbs named
// in the move and plays the sound; the hits themselves come later through strikeContact.
void HeroController::strike(const StrikeMove& move) {
    aniControl = true;
    Animator* anim = heroAnimator();
    if (anim) anim->play(move.state);
    if (anim && move.clearsReact) anim->setBool("isReact", false);
    // The camera cues need both a move that asks for them and a scene whose traits allow them. The
    // result is kept because the cue here and the sequence at the end belong together.
    const bool extras = move.flyingExtras && SceneTraits::of(world()).flyingStrikeCues;
    if (extras) cue("SetTar3");
    // Face the enemies in reach; with several, the last one in list order.
    for (const std::vector<ObjectRef>* list : {&enemies, &benemies})
        for (const ObjectRef& ref : *list) {
            // The lists date from the last onFrame, so an enemy may have gone since then.
            SceneObject* enemy = ref.get();
            if (!enemy) continue;
            // An enemy without a navigation agent has no range and never turns the hero. As
            // benemies is walked second, a "BEnemy" in reach wins over an "Enemy".
            const std::optional<float> range = closeRangeOf(*enemy);
            const Vec3 at = enemy->position();
            if (range && glm::distance(at, object().position()) <= *range)
                object().lookAt({at.x, at.y - kLookDown, at.z});
        }
    // All four limbs are listed, not just the armed ones, so that a strike also disarms what an
    // earlier one left on: a "punch" followed by "attack2" turns the right fist off and the right
    // foot on.
    const std::pair<const ObjectRef*, bool> limbs[] = {{&rightpunch, move.rightPunch},
                                                       {&leftpunch, move.leftPunch},
                                                       {&rightkick, move.rightKick},
                                                       {&leftkick, move.leftKick}};
    // An armed limb's volume is made afresh, so that it meets what it already touches anew:
    // the limbs do not swing, and this strike is what reaches out.
    for (const auto& [limb, armed] : limbs)
        if (SceneObject* o = limb->get())
            if (CapsuleCollider* capsule = o->get<CapsuleCollider>()) {
                // Off and then on again, since enabling a capsule that is already enabled would
                // change nothing and start no new contact.
                if (armed) capsule->setEnabled(false);
                capsule->setEnabled(armed);
            }
    if (SceneObject* from = (this->*move.soundFrom).get())
        if (SoundSource* sound = from->get<SoundSource>()) sound->playOneShot(punchsound);
    // Brings the camera back from "SetTar3" two seconds later.
    if (extras) startSequence("viewchange");
}

void HeroController::punchBtn() {
    // The four flags follow the order right punch, left punch, right kick, left kick; here only
    // the right fist is armed, and it also gives the sound.
    strike({"punch", true, false, false, false, &HeroController::rightpunch, true, false});
}
void HeroController::punchBtn2() {
    strike({"attack1", false, true, false, false, &HeroController::leftpunch, true, false});
}
void HeroController::kickBtn() {
    strike({"attack2", false, false, true, false, &HeroController::rightkick, true, false});
}
void HeroController::kickBtn2() {
    strike({"attack4", false, false, false, true, &HeroController::leftkick, true, false});
}
// Arms both fists, takes its sound from the left foot, leaves "isReact" as it is and asks for the
// camera cues.
void HeroController::Fly() { strike({"Fly", true, true, false, false, &HeroController::leftkick, false, true}); }

// Switches on the laser's ray and its two beams, children 0 and 1 of EyeLasers, and leaves it to
// Laseroff to switch them off a second later.
void HeroController::B_Fire() {
    aniControl = true;
    if (Animator* anim = heroAnimator()) anim->play("idle");
    if (SceneObject* emitter = EyeLasers.get()) {
        if (TargetDefiner* ray = emitter->get<TargetDefiner>()) ray->setEnabled(true);
        setLineShown(emitter->child(0), true);
        setLineShown(emitter->child(1), true);
    }
    startSequence("Laseroff");
}

Sequence HeroController::Laseroff() {
    co_await wait(1);
    // Looked up again after the wait, as the emitter may be gone by then; the three parts switched
    // off are those B_Fire switched on.
    if (SceneObject* emitter = EyeLasers.get()) {
        if (TargetDefiner* ray = emitter->get<TargetDefiner>()) ray->setEnabled(false);
        setLineShown(emitter->child(0), false);
        setLineShown(emitter->child(1), false);
    }
}

Sequence HeroController::viewchange() {
    co_await wait(2);
    cue("SetTar2");
}

// --- flight and camera -----------------------------------------------------

void HeroController::Fly_Girl() {
    aniControl = true;
    isFlying = true;
    if (Animator* anim = heroAnimator()) anim->play("Flying Mode");
    cue("f_herofly");
    object().setPosition(object().position() + Vec3(0, kTakeOffHeight, 0));
    // In flight the hero glides: the joystick steers him while he sinks slowly back to the ground.
    if (JoystickCharacterDriver* driver = get<JoystickCharacterDriver>()) {
        // Saves the walking gravity unless the glide value is already in place. With 20 on foot
        // and 2 for gliding, the first call saves 20; a second call in the air sees 2 and keeps
        // the 20, where saving again would lose it.
        if (driver->gravity != glidegravity) footGravity_ = driver->gravity;
        driver->gravity = glidegravity;
    }
    setButtonsForFlight(true);
    setShown(cashbar, true);
}

void HeroController::CamChange() {
    // Counts 1, then 2, which is reset to 0, so presses alternate: "f_herostart", "f_herofly",
    // "f_herostart". Fly_Girl sends "f_herofly" without touching this count.
    ++camchangecount;
    if (camchangecount == 1) {
        cue("f_herostart");
    } else if (camchangecount == 2) {
        camchangecount = 0;
        cue("f_herofly");
    }
}

// Started by onFrame once the kill target is met. The controls go almost at once, and the success
// dialog follows two seconds after them.
Sequence HeroController::LevelComplete() {
    co_await wait(0.01f);
    setShown(btns, false);
    setShown(joysticks, false);
    setShown(pasuebtn, false);
    co_await wait(2);
    MissionOutcome::success().open(*this);
}

namespace {

// Reports content the code above would otherwise pass over silently, since its lookups skip
// objects and components that are not there.
void checkHero(const HeroController& h, std::vector<ContentError>& out) {
    using namespace checks;
    if (!h.object().getByName("Animator"))
        problem(h, out, "animator", "the hero has no Animator (his states and flags)",
                "add an Animator with the hero's controller to " + h.object().path());
    // The child count is tested only when btns is set; setButtonsForFlight uses indices 0 to 7,
    // hence eight.
    if (const SceneObject* b = require(h, out, "btns", h.btns,
                                       "the on-foot buttons swapped in flight, hidden at the end");
        b && b->childCount() < 8)
        problem(h, out, "btns", b->path() + " has " + std::to_string(b->childCount()) + " children, not 8",
                "give it the eight action buttons; child 6 is the one shown in flight");
    const std::pair<const char*, const ObjectRef*> limbs[] = {{"rightpunch", &h.rightpunch},
                                                              {"leftpunch", &h.leftpunch},
                                                              {"rightkick", &h.rightkick},
                                                              {"leftkick", &h.leftkick}};
    for (const auto& [field, ref] : limbs)
        if (const SceneObject* limb = require(h, out, field, *ref, "a strike limb")) {
            requireComponent(h, out, field, *limb, "CapsuleCollider", "the strike volume");
            requireComponent(h, out, field, *limb, "SoundSource", "the strike sound");
        }
    if (const SceneObject* eyes = require(h, out, "EyeLasers", h.EyeLasers, "the eye laser")) {
        requireComponent(h, out, "EyeLasers", *eyes, "TargetDefiner", "the laser's ray");
        // The same two children that B_Fire and Laseroff show and hide.
        for (std::size_t i : {0, 1}) {
            const SceneObject* beam = eyes->child(i);
            if (!beam || !beam->getByName("Line"))
                problem(h, out, "EyeLasers", eyes->path() + " needs two beams with a Line as children 0 and 1",
                        "add the beam objects with Line components");
        }
    }
    // An animator-driven hero walks, runs, flies and dies on screen only through a
    // JoystickEvent looking at him (the stick's states and the end of the action lock).
    if (const Component* anim = h.object().getByName("Animator"); anim && anim->enabled()) {
        // Becomes true for a JoystickEvent that points at this hero or at nobody. One that points
        // at somebody else does not count, and the test is skipped for a hero whose Animator is
        // disabled.
        bool watched = false;
        if (const Scene* scene = h.object().scene())
            for (const Component* c : scene->componentsOfClass("JoystickEvent")) {
                // One without a person is reported by its own check, whose fix is to point it here.
                const SceneObject* person = static_cast<const JoystickEvent*>(c)->person.get();
                watched = watched || !person || person == &h.object();
            }
        if (!watched)
            problem(h, out, "",
                    "no JoystickEvent looks at this hero (the stick never walks, runs or flies him, the "
                    "action lock never ends, his death is never shown)",
                    "add a JoystickEvent with \"person\": \"" + h.object().path() + "\" to the main camera object");
    }
    // onFrame takes herohealth from the object with this tag, so one placed elsewhere would never
    // be drained.
    const SceneObject* camera = findTagged(h, "MainCamera");
    if (!camera || !camera->getByName("herohealth"))
        problem(h, out, "", "no herohealth on an object tagged \"MainCamera\" (the health close-range attacks drain)",
                "add herohealth to the main camera object");
}

const Registration<HeroController> registration("HeroController", [](ClassBuilder<HeroController>& c) {
    c.field("animator", &HeroController::animator);
    c.field("enemies", &HeroController::enemies);
    c.field("benemies", &HeroController::benemies);
    c.field("rightpunch", &HeroController::rightpunch);
    c.field("leftpunch", &HeroController::leftpunch);
    c.field("rightkick", &HeroController::rightkick);
    c.field("leftkick", &HeroController::leftkick);
    c.field("KilledEnemies", &HeroController::KilledEnemies,
            required("the kill counter").carrying("Label", "the kill counter's text"));
    c.field("punchsound", &HeroController::punchsound);
    c.field("hitsound", &HeroController::hitsound);
    c.field("cashcollection", &HeroController::cashcollection);
    // Not marked as required here because checkHero tests it itself, together with its children;
    // the limbs and EyeLasers are handled in the same way.
    c.field("btns", &HeroController::btns);
    c.field("pasuebtn", &HeroController::pasuebtn, required("the pause button hidden at the end"));
    c.field("joysticks", &HeroController::joysticks, required("the joysticks hidden at the end"));
    c.field("cashbar", &HeroController::cashbar, required("shown while flying"));
    c.field("EyeLasers", &HeroController::EyeLasers);
    c.field("cashvalue", &HeroController::cashvalue);
    c.field("glidegravity", &HeroController::glidegravity);
    c.op("punchBtn", &HeroController::punchBtn);
    c.op("punchBtn2", &HeroController::punchBtn2);
    c.op("kickBtn", &HeroController::kickBtn);
    c.op("kickBtn2", &HeroController::kickBtn2);
    c.op("Fly", &HeroController::Fly);
    c.op("B_Fire", &HeroController::B_Fire);
    c.op("Fly_Girl", &HeroController::Fly_Girl);
    c.op("CamChange", &HeroController::CamChange);
    // These names must match the strings passed to startOnce and startSequence above.
    c.sequence("LevelComplete", &HeroController::LevelComplete);
    c.sequence("Laseroff", &HeroController::Laseroff);
    c.sequence("viewchange", &HeroController::viewchange);
    c.flag("aniControl", &HeroController::aniControl);
    c.flag("isFlying", &HeroController::isFlying);
    c.flag("KilledEnemyCount", &HeroController::KilledEnemyCount);
    c.flag("carcount", &HeroController::carcount);
    c.flag("vehicletaken", &HeroController::vehicletaken);
    c.flag("ispointing", &HeroController::ispointing);
    c.flag("camchangecount", &HeroController::camchangecount);
    c.check(&checkHero);
});

}  // namespace
}  // namespace hc
