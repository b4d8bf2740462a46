/*
 * Runs a level from its staged opening, through the mission card, to play or to one of two failure
 * cutscenes. At scene start it zeroes shared counters, hides part of the HUD and looks up the
 * scene's opening script, which it plays step by step as a timed sequence that ends in the
 * hand-over. The card's play button then switches on the spawner, HUD, minimap and timer, and the
 * failure sequences take the controls and minimap away again before opening the failure outcome.
 * The lower half registers the fields and entry points by name and checks scene content against
 * the same opening tables and the same component test that playback uses.
 */
#include "missions/lvlStart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "city/CharterScript.h"
#include "city/charterscript2.h"
#include "flow/MissionOutcome.h"
#include "flow/SceneTraits.h"
#include "flow/TimeController.h"
#include "flow/flags/CarControllerFlags.h"
#include "flow/flags/HeroControllerFlags.h"
#include "flow/flags/SmoothFollowFlags.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Image.h"

namespace hc {

namespace {

using opening::Actor;
using opening::Op;

// Used both for the lookup in Btn_Play and for the registered component requirement, so the two
// can't drift apart.
constexpr const char* kSpawner = "EnemySpawner";

// Accepts null so that setMinimap can pass whichever parts it found without testing each one.
void enableImage(SceneObject* o, bool on) {
    if (!o) return;
    if (Image* image = o->get<Image>()) image->setEnabled(on);
}

// The parts of the minimap the director switches: the map's first child (its
// image and controller), that child's first child, the grandchild's second
// child and the first child's second child (their images).
struct MinimapParts {
    // A part that is absent stays null, and both setMinimap and checkMinimap read null as "not
    // there".
    SceneObject* canvas = nullptr;
    SceneObject* inner = nullptr;
    SceneObject* innerSecond = nullptr;
    SceneObject* second = nullptr;
};

// Walks down from the map and stops at the first missing level. With a canvas but no inner child,
// innerSecond stays null while second is still looked up, since it hangs off the canvas.
MinimapParts minimapParts(const SceneObject* map) {
    MinimapParts p;
    if (!map) return p;
    p.canvas = map->child(0);
    if (!p.canvas) return p;
    p.inner = p.canvas->child(0);
    p.innerSecond = p.inner ? p.inner->child(1) : nullptr;
    p.second = p.canvas->child(1);
    return p;
}

// The phrase completes "lacks ..." and "give ..." messages and is also part of the key that
// checkDirector uses to drop duplicates. Ops sharing a component must therefore share a phrase.
// The empty default is for ops that canTake accepts on any object.
const char* opName(Op op) {
    switch (op) {
        case Op::PlayState: return "an animator";
        case Op::PlayClip:
        case Op::CrossFade: return "a clip player";
        case Op::WalkerOn:
        case Op::WalkerOff:
        case Op::WalkerSpeed: return "a CharterScript walker";
        case Op::ShipWalkerOn:
        case Op::ShipWalkerOff: return "a charterscript2 walker";
        case Op::PlaySound: return "a SoundSource";
        case Op::HideFirstChild: return "a first child";
        default: return "";
    }
}

// Whether `o` has what `op` acts on.
bool canTake(const SceneObject& o, Op op) {
    // An op that can fail here needs its own phrase in opName, or the message would end in
    // nothing. An op missing from this list passes as acceptable, and perform would then use its
    // component untested.
    switch (op) {
        case Op::PlayState: return o.get<Animator>() != nullptr;
        case Op::PlayClip:
        case Op::CrossFade: return o.get<ClipPlayer>() != nullptr;
        case Op::WalkerOn:
        case Op::WalkerOff:
        case Op::WalkerSpeed: return o.get<CharterScript>() != nullptr;
        case Op::ShipWalkerOn:
        case Op::ShipWalkerOff: return o.get<charterscript2>() != nullptr;
        case Op::PlaySound: return o.get<SoundSource>() != nullptr;
        case Op::HideFirstChild: return o.childCount() > 0;
        default: return true;
    }
}

}  // namespace

const ObjectRef& lvlStart::actor(Actor a) const {
    switch (a) {
        case Actor::enemy1: return enemy1;
        case Actor::enemy2: return enemy2;
        case Actor::enemy3: return enemy3;
        case Actor::enemy4: return enemy4;
        case Actor::citizen: return citizen;
        case Actor::citizen2: return citizen2;
        case Actor::dust: return dust;
        case Actor::flameBallKY: return flameBallKY;
    }
    // Reached only by a value outside the eight enumerators; it keeps the returned reference
    // valid.
    return enemy1;
}

const SoundClip& lvlStart::sound(opening::Sound s) const {
    using opening::Sound;
    switch (s) {
        case Sound::hitsound: return hitsound;
        case Sound::punchsound: return punchsound;
        case Sound::gunsound: return gunsound;
        case Sound::shipsound: return shipsound;
        case Sound::flamesound: return flamesound;
        case Sound::explodesound: return explodesound;
    }
    return hitsound;
}

void lvlStart::onStart() {
    // These counters belong to no instance, so without the reset a count left by an earlier level
    // would carry into this one.
    HeroControllerFlags::carcount = 0;
    CarControllerFlags::destinationcount = 0;
    setShown(timebg, false);
    setShown(target, false);
    setShown(lifebg, false);
    setShown(pause, false);
    // If no script has the scene's opening name, no sequence starts and handOver doesn't run, so
    // MD keeps whatever visibility the scene gave it.
    if (const opening::Script* s = opening::scriptNamed(SceneTraits::of(world()).opening))
        startSequence(play(*s), s->name);
}

void lvlStart::Btn_Play() {
    // The same mission flag conditions the EnemySpawner requirement in the registration below, so
    // other scenes neither need a spawner nor log its absence.
    if (SceneTraits::of(world()).mission) {
        if (Component* spawner = object().getByName(kSpawner)) spawner->setEnabled(true);
        else
            debugLog("lvlStart: no EnemySpawner on " + object().path() + " to start the enemy waves");
    }
    setShown(MD, false);
    // The list is wider than what onStart hides: hero, buttons and joyssticks are shown here too,
    // so their look before play is set by the scene. timebg is not in the list and stays as
    // onStart left it.
    for (const ObjectRef* r : {&lifebg, &pause, &hero, &target, &buttons, &joyssticks}) setShown(*r, true);
    setMinimap(true);
    if (TimeController* timer = get<TimeController>()) timer->setEnabled(true);
    else
        debugLog("lvlStart: no TimeController on " + object().path() + " to start the level timer");
}

// Switches components rather than objects: the canvas's controller and up to four images. The
// minimap objects themselves stay active, and a missing part is skipped.
void lvlStart::setMinimap(bool on) {
    const MinimapParts p = minimapParts(map.get());
    if (p.canvas)
        if (Component* controller = p.canvas->getByName("MapCanvasController")) controller->setEnabled(on);
    for (SceneObject* o : {p.canvas, p.inner, p.innerSecond, p.second}) enableImage(o, on);
}

void lvlStart::hideControls() {
    setShown(pause, false);
    setShown(joyssticks, false);
    setShown(buttons, false);
}

// Last step of both failure sequences. The dialog stops time and the waits count scaled seconds,
// so a wait placed after this call would not run out.
void lvlStart::failed() { MissionOutcome::failure().open(*this); }

// Each object, child and animator is tested on its own, so a missing one costs only its part of
// the animation and the failure still opens. That happens about 3.1 scaled seconds after the
// start: 0.1 before the staging and 3 after it.
Sequence lvlStart::LevelFailed() {
    co_await wait(0.1f);
    if (SceneObject* fake = enemyFake.get()) {
        if (SceneObject* first = fake->child(0))
            if (Animator* a = first->get<Animator>()) {
                a->setBool("isidle", false);
                a->play("death");
            }
        if (SceneObject* second = fake->child(1))
            if (Animator* a = second->get<Animator>()) {
                // Unlike the first character, this one is not told which state to play; only its
                // parameters change, and its animator decides what follows.
                a->setBool("isDead", true);
                a->setBool("isAttack1", false);
            }
    }
    hideControls();
    setMinimap(false);
    // Cleared before the long wait so that the camera has those three seconds to show its first
    // view.
    SmoothFollowFlags::changecam1 = false;
    co_await wait(3);
    failed();
}

// Stages one object falling and another dying, each skipped if its reference is empty. The failure
// opens about 4.01 scaled seconds after the start.
Sequence lvlStart::LevelFailed2() {
    co_await wait(0.01f);
    SmoothFollowFlags::changecam3 = false;
    hideControls();
    setMinimap(false);
    if (SceneObject* falling = newposition.get()) {
        // The blast takes the object's pose before a physics body is added to it. The copy is
        // removed after 0.5 seconds, well inside the 4-second wait below.
        if (!blastparticles.empty())
            if (SceneObject* blast = world().instantiate(blastparticles, falling->position(), falling->rotation()))
                world().destroy(blast, 0.5f);
        // A body that is already there is kept with its settings; only an object without one gets
        // a new one.
        if (!falling->get<PhysicsBody>()) falling->add<PhysicsBody>();
        if (SoundSource* s = falling->get<SoundSource>()) s->setEnabled(false);
    }
    if (SceneObject* victim = newposition2.get()) {
        // Detached so that it no longer moves with its former parent, which matters if that parent
        // is the falling object.
        victim->setParent(nullptr);
        if (SoundSource* s = victim->get<SoundSource>()) s->setEnabled(true);
        if (SceneObject* first = victim->child(0))
            if (SceneObject* fourth = first->child(3)) fourth->setActive(false);
        if (ClipPlayer* clips = victim->get<ClipPlayer>()) clips->crossFade("death");
    }
    co_await wait(4);
    failed();
}

// All actions of a step run in the same frame, in table order, and only then does the wait begin.
// The script is held by reference across every wait, so it must outlive the sequence; callers pass
// entries of the opening table, not temporaries.
Sequence lvlStart::play(const opening::Script& script) {
    for (const opening::Step& step : script.steps) {
        for (const opening::Action& action : step.actions) perform(script, action);
        co_await wait(step.wait);
    }
    handOver(script);
}

// Carries out one action. A missing actor or component is logged and only that action is skipped,
// so the sequence goes on and the mission card still appears.
void lvlStart::perform(const opening::Script& script, const opening::Action& action) {
    // Must come before the actor lookup. The camera op addresses no actor, but its actor field
    // defaults to enemy1, so a scene without enemy1 would otherwise log a message and leave the
    // camera unchanged.
    if (action.op == Op::ClearCam1) {
        SmoothFollowFlags::changecam1 = false;
        return;
    }
    SceneObject* o = actor(action.actor).get();
    if (!o) {
        debugLog("lvlStart: " + script.name + " has no " + opening::fieldName(action.actor) + " (set lvlStart." +
                 opening::fieldName(action.actor) + " in the scene)");
        return;
    }
    // These ops act on the object itself and need no component, so they finish before the
    // component test.
    switch (action.op) {
        case Op::Show: o->setActive(true); return;
        case Op::Hide: o->setActive(false); return;
        case Op::Destroy: world().destroy(o); return;
        default: break;
    }
    // The switch below dereferences each component without testing it, and this guard is what
    // makes that valid. A new component op has to be added to canTake as well.
    if (!canTake(*o, action.op)) {
        debugLog("lvlStart: " + script.name + ": " + o->path() + " lacks " + opName(action.op));
        return;
    }
    switch (action.op) {
        case Op::PlayState: o->get<Animator>()->play(action.name); break;
        case Op::PlayClip: o->get<ClipPlayer>()->play(action.name); break;
        case Op::CrossFade: o->get<ClipPlayer>()->crossFade(action.name); break;
        case Op::WalkerOn: o->get<CharterScript>()->setEnabled(true); break;
        case Op::WalkerOff: o->get<CharterScript>()->setEnabled(false); break;
        // Sets the speed only; whether the walker runs is left to WalkerOn and WalkerOff.
        case Op::WalkerSpeed: o->get<CharterScript>()->speed = action.value; break;
        case Op::ShipWalkerOn: o->get<charterscript2>()->setEnabled(true); break;
        case Op::ShipWalkerOff: o->get<charterscript2>()->setEnabled(false); break;
        // The clip comes from the director while the source playing it is the actor's, so both
        // have to be set up.
        case Op::PlaySound: o->get<SoundSource>()->playOneShot(sound(action.sound)); break;
        case Op::HideFirstChild:
            if (SceneObject* first = o->child(0)) first->setActive(false);
            break;
        default: break;
    }
}

// There is no wait in here, so the hiding, the camera switch and the card all happen in one frame;
// hidesFirst only changes their order within it.
void lvlStart::handOver(const opening::Script& script) {
    auto hideActors = [&] {
        for (Actor a : script.handOverHides) setShown(actor(a), false);
    };
    if (script.hidesFirst) hideActors();
    SmoothFollowFlags::changecam2 = false;
    if (!script.hidesFirst) hideActors();
    setShown(MD, true);
}

// These wrappers let an opening be started by its own name, while onStart calls play directly.
// Each dereferences the lookup untested, so the table must hold exactly these names; note that 009
// is followed by 0010, not 010.
Sequence lvlStart::lvlstart001() { return play(*opening::scriptNamed("lvlstart001")); }
Sequence lvlStart::lvlstart002() { return play(*opening::scriptNamed("lvlstart002")); }
Sequence lvlStart::lvlstart003() { return play(*opening::scriptNamed("lvlstart003")); }
Sequence lvlStart::lvlstart004() { return play(*opening::scriptNamed("lvlstart004")); }
Sequence lvlStart::lvlstart005() { return play(*opening::scriptNamed("lvlstart005")); }
Sequence lvlStart::lvlstart006() { return play(*opening::scriptNamed("lvlstart006")); }
Sequence lvlStart::lvlstart007() { return play(*opening::scriptNamed("lvlstart007")); }
Sequence lvlStart::lvlstart008() { return play(*opening::scriptNamed("lvlstart008")); }
Sequence lvlStart::lvlstart009() { return play(*opening::scriptNamed("lvlstart009")); }
Sequence lvlStart::lvlstart0010() { return play(*opening::scriptNamed("lvlstart0010")); }
Sequence lvlStart::lvlstart0011() { return play(*opening::scriptNamed("lvlstart0011")); }
Sequence lvlStart::lvlstart0012() { return play(*opening::scriptNamed("lvlstart0012")); }
Sequence lvlStart::lvlstart0013() { return play(*opening::scriptNamed("lvlstart0013")); }

namespace {

// --- content check --------------------------------------------------------

using checks::problem;

void checkMinimap(const lvlStart& d, std::vector<ContentError>& out) {
    const SceneObject* map = d.map.get();
    // An unset map is already reported through the field's required rule, so it is not reported
    // again here.
    if (!map) return;
    const MinimapParts p = minimapParts(map);
    const std::string base = map->path();
    // Reports a missing part, or else what the part lacks. One part can give two problems, one for
    // the Image and one for the controller.
    auto need = [&](const SceneObject* o, const std::string& place, bool controller) {
        if (!o) {
            problem(d, out, "map", "the minimap has no " + place + " under " + base,
                    "lay the minimap out as the MinimapRig template does");
            return;
        }
        if (!o->get<Image>())
            problem(d, out, "map", o->path() + " (the minimap's " + place + ") has no Image",
                    "add an Image component to " + o->path());
        if (controller && !o->getByName("MapCanvasController"))
            problem(d, out, "map", o->path() + " (the minimap's " + place + ") has no MapCanvasController",
                    "add the MapCanvasController component to " + o->path());
    };
    need(p.canvas, "first child", true);
    // Without the canvas every deeper part is missing too, so stopping here gives one problem
    // instead of several that follow from it. For a canvas whose only child is childless, the
    // checks below report two missing parts: the grandchild's second child and the canvas's second
    // child.
    if (!p.canvas) return;
    need(p.inner, "first child's first child", false);
    if (p.inner) need(p.innerSecond, "first grandchild's second child", false);
    need(p.second, "first child's second child", false);
}

// The actors `script` addresses, each once, in the order it first does.
std::vector<Actor> stagedActors(const opening::Script& script) {
    // ClearCam1 is left out because its actor is just the default, enemy1; counting it would make
    // enemy1 required in scenes that never stage it.
    std::vector<Actor> actors;
    for (const opening::Step& step : script.steps)
        for (const opening::Action& a : step.actions)
            if (a.op != Op::ClearCam1 && std::find(actors.begin(), actors.end(), a.actor) == actors.end())
                actors.push_back(a.actor);
    return actors;
}

// The scenes whose catalogue entry names `script` as their opening.
SceneCondition openedBy(const std::string& script) {
    // The name is captured by value because the condition is evaluated after this function has
    // returned. A component that is in no scene doesn't match.
    return {"in a scene whose opening is " + script, [script](const Component& c) {
                const Scene* scene = c.object().scene();
                return scene && SceneTraits::of(*scene).opening == script;
            }};
}

// Checks the minimap and the tag for every director, then walks the scene's opening, if it has
// one, as playback would.
void checkDirector(const lvlStart& d, std::vector<ContentError>& out) {
    const Scene* scene = d.object().scene();
    const SceneTraits* traits = scene ? &SceneTraits::of(*scene) : nullptr;
    checkMinimap(d, out);
    if (d.object().tag() != "MainCamera")
        problem(d, out, "", "the director's object is tagged \"" + d.object().tag() + "\"",
                "tag " + d.object().path() + " \"MainCamera\" (the director sits on the main camera)");
    const opening::Script* script = traits ? opening::scriptNamed(traits->opening) : nullptr;
    if (!script) return;
    std::vector<std::string> reported;
    // Returns true the first time it sees a key and records it. It is called last in each
    // condition so that a key is stored only when there really is a problem to report.
    auto once = [&](const std::string& key) {
        for (const std::string& r : reported)
            if (r == key) return false;
        reported.push_back(key);
        return true;
    };
    auto checkActor = [&](Actor a, Op op) {
        const char* field = opening::fieldName(a);
        const SceneObject* o = d.actor(a).get();
        if (!o) return;  // a need of the field (stagedActors), reported with the fields
        // The key joins the field and the component phrase. If a script uses PlayClip and then
        // CrossFade on an enemy1 without a clip player, both give "enemy1a clip player" and one
        // problem is reported.
        if (!canTake(*o, op) && once(std::string(field) + opName(op)))
            problem(
                d, out, field,
                std::string(field) + " (" + o->path() + ") lacks " + opName(op) + ", which " + script->name + " uses",
                "give " + o->path() + " " + opName(op));
    };
    for (const opening::Step& step : script->steps)
        for (const opening::Action& a : step.actions) {
            if (a.op == Op::ClearCam1) continue;
            checkActor(a.actor, a.op);
            // checkActor has covered the actor's SoundSource; this covers the clip on the
            // director, reported once however often the opening plays it.
            if (a.op == Op::PlaySound && d.sound(a.sound).empty() && once(opening::fieldName(a.sound)))
                problem(d, out, opening::fieldName(a.sound),
                        "no " + std::string(opening::fieldName(a.sound)) + " clip, which " + script->name + " plays",
                        "set \"" + std::string(opening::fieldName(a.sound)) + "\" to a sound clip name");
        }
}

// The strings are the names by which scene content sets fields and starts sequences, so changing
// one breaks the content that uses it.
const Registration<lvlStart> registration("lvlStart", [](ClassBuilder<lvlStart>& c) {
    c.field("hero", &lvlStart::hero, required("shown when play starts"));
    c.field("buttons", &lvlStart::buttons, required("the action buttons shown when play starts"));
    c.field("joyssticks", &lvlStart::joyssticks, required("the joysticks shown when play starts"));
    c.field("MD", &lvlStart::MD, required("the mission card the opening shows and the play button hides"));
    c.field("timebg", &lvlStart::timebg, required("hidden when the scene starts"));
    c.field("target", &lvlStart::target, required("hidden at start, shown when play starts"));
    c.field("lifebg", &lvlStart::lifebg, required("hidden at start, shown when play starts"));
    c.field("pause", &lvlStart::pause, required("hidden at start, shown when play starts"));
    c.field("map", &lvlStart::map, required("the minimap switched on when play starts"));
    c.field("enemyFake", &lvlStart::enemyFake);
    c.field("blastparticles", &lvlStart::blastparticles);
    c.field("newposition", &lvlStart::newposition);
    c.field("newposition2", &lvlStart::newposition2);
    // From here to flameBallKY the fields carry no rule of their own, because each opening uses
    // different actors; the loop below makes them required per scene. Their names must match
    // opening::fieldName, which that loop and the checks use.
    c.field("enemy1", &lvlStart::enemy1);
    c.field("enemy2", &lvlStart::enemy2);
    c.field("enemy3", &lvlStart::enemy3);
    c.field("enemy4", &lvlStart::enemy4);
    c.field("citizen", &lvlStart::citizen);
    c.field("citizen2", &lvlStart::citizen2);
    c.field("dust", &lvlStart::dust);
    c.field("flameBallKY", &lvlStart::flameBallKY);
    c.field("hitsound", &lvlStart::hitsound);
    c.field("punchsound", &lvlStart::punchsound);
    c.field("gunsound", &lvlStart::gunsound);
    c.field("shipsound", &lvlStart::shipsound);
    c.field("flamesound", &lvlStart::flamesound);
    c.field("explodesound", &lvlStart::explodesound);
    // Each opening needs the actors it stages, in the scenes it opens.
    for (const opening::Script& script : opening::scripts())
        for (const Actor a : stagedActors(script))
            c.need(opening::fieldName(a), required("an actor " + script.name + " stages").when(openedBy(script.name)));
    c.op("Btn_Play", &lvlStart::Btn_Play);
    c.sequence("LevelFailed", &lvlStart::LevelFailed);
    c.sequence("LevelFailed2", &lvlStart::LevelFailed2);
    c.sequence("lvlstart001", &lvlStart::lvlstart001);
    c.sequence("lvlstart002", &lvlStart::lvlstart002);
    c.sequence("lvlstart003", &lvlStart::lvlstart003);
    c.sequence("lvlstart004", &lvlStart::lvlstart004);
    c.sequence("lvlstart005", &lvlStart::lvlstart005);
    c.sequence("lvlstart006", &lvlStart::lvlstart006);
    c.sequence("lvlstart007", &lvlStart::lvlstart007);
    c.sequence("lvlstart008", &lvlStart::lvlstart008);
    c.sequence("lvlstart009", &lvlStart::lvlstart009);
    c.sequence("lvlstart0010", &lvlStart::lvlstart0010);
    c.sequence("lvlstart0011", &lvlStart::lvlstart0011);
    c.sequence("lvlstart0012", &lvlStart::lvlstart0012);
    c.sequence("lvlstart0013", &lvlStart::lvlstart0013);
    c.check(&checkDirector);
    // Btn_Play looks for these two components on the director's own object, so they have to sit
    // beside it.
    c.carries("TimeController", "the level timer the play button starts");
    c.carries(kSpawner, "the enemy waves the play button starts",
              inScenesWhere("in a story-1 mission", &SceneTraits::mission));
});

}  // namespace

}  // namespace hc
