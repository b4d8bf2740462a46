/*
 * Casts four rays from a marker object each frame and sorts what they hit by tag into an obstacle,
 * a landing pad or nothing that matters. An obstacle leads through crash() to the levelfailed
 * sequence, and a pad, where the scene uses one, through land() to LevelComplete; both sequences
 * end by opening a mission outcome. The crashed_ and landed_ flags keep a hit that repeats over
 * many frames from starting its outcome again. Leaving the helicopter is a separate path, from
 * HeliPerson through offdest to the shared leaveVehicle routine.
 */
#include "vehicles/HelicopterController.h"

#include <array>

#include "flow/MissionOutcome.h"
#include "flow/SceneTraits.h"
#include "flow/flags/HeroControllerFlags.h"
#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "vehicles/VehicleScene.h"

namespace hc {

namespace {

constexpr float kHeroPull = 2;       // units the hero is drawn towards the helicopter per frame
constexpr float kApproachShort = 7;  // the final approach stops this far short of the destination on x

// A miss, or a hit without an object, gives false, so a negated call is true for a miss; the
// downward test in onFrame checks for a hit first.
bool tagged(const std::optional<RayHit>& h, const char* tag) {
    const SceneObject* o = h ? h->object.get() : nullptr;
    return o && o->compareTag(tag);
}

// Obstacles for the front and side rays: anything but ground, another "heli"
// object, the hero, a destination or the landing pad.
bool sideObstacle(const std::optional<RayHit>& h) {
    // A miss counts as clear air. The pad's tag is in the list below so that meeting it is left to
    // the separate landing tests instead of ending in a crash.
    if (!h || !h->object.get()) return false;
    for (const char* tag : {"ground", "heli", "Player", "destination", "landingcols"})
        if (tagged(h, tag)) return false;
    return true;
}

void playState(SceneObject* o, const char* state) {
    if (Animator* animator = o ? o->get<Animator>() : nullptr) animator->play(state);
}

}  // namespace

void HelicopterController::onFrame() {
    const SceneObject* cube = raycube.get();
    if (!cube) return;
    const PhysicsScene& physics = scene().physics();
    const Vec3 origin = cube->position();
    // Where this is false, a ray that meets the pad neither lands nor crashes the helicopter.
    const bool padScene = SceneTraits::of(world()).helicopterPad;

    // The offset is added in world axes while the direction follows the marker: with an offset of
    // (0, 0, 2) the ray starts 2 units along world z even after the marker has turned 90 degrees.
    hit = physics.raycast(origin + frontoffSets, cube->forward(), kSideReach);
    if (sideObstacle(hit)) crash();
    if (tagged(hit, "landingcols") && padScene) {
        // This block sits outside the landed_ latch, so it repeats on each frame the front ray
        // meets the pad. The pull is not scaled by time: a gap of 10 units to a still helicopter
        // closes in about five frames.
        if (SceneObject* hero = player.get(); hero && helicopter.get()) {
            hero->setParent(nullptr);
            playState(hero, "Fly");
            hero->setPosition(moveTowards(hero->position(), helicopter.get()->position(), kHeroPull));
            vehicles::cameraCue(*this, "SetTar3");
        }
        land();
    }

    lefthit = physics.raycast(origin + leftoffSets, -cube->right(), kSideReach);
    if (sideObstacle(lefthit)) crash();
    if (tagged(lefthit, "landingcols") && padScene) land();

    righthit = physics.raycast(origin + rightoffSets, cube->right(), kSideReach);
    if (sideObstacle(righthit)) crash();
    if (tagged(righthit, "landingcols") && padScene) land();

    backhit = physics.raycast(origin + backoffSets, -cube->up(), kDownReach);
    // Only ground, "HeliCop" and the pad are exempt here, so the hero or a destination within 1
    // unit below counts as a crash, unlike for the side rays.
    if (backhit && backhit->object.get() && !tagged(backhit, "ground") && !tagged(backhit, "HeliCop")) {
        if (tagged(backhit, "landingcols")) {
            if (padScene) land();
        } else {
            crash();
        }
    }
}

void HelicopterController::crash() {
    if (crashed_) return;
    // Set before the effect and the sequence, so two rays meeting walls in the same frame still
    // give one explosion.
    crashed_ = true;
    if (const SceneObject* cube = raycube.get())
        vehicles::effectAt(*this, blast, cube->position(), cube->rotation(), 0);
    startOnce("levelfailed");
}

void HelicopterController::land() {
    if (landed_) return;
    landed_ = true;
    startOnce("LevelComplete");
}

void HelicopterController::HeliPerson() { startSequence("offdest"); }

Sequence HelicopterController::levelfailed() {
    co_await wait(0.1f);
    vehicles::cameraCue(*this, "SetTar3");
    setShown(pbtn, false);
    setShown(alljoysticks, false);
    vehicles::hideMapImages(map);
    setShown(allbuttons, false);
    co_await wait(2.5f);
    MissionOutcome::failure().open(*this);
}

Sequence HelicopterController::LevelComplete() {
    co_await wait(0.01f);
    vehicles::cameraCue(*this, "SetTar3");
    co_await wait(1);
    // The goal is short of the destination on x only: a destination at x = 100 gives 93, with y
    // and z kept. The step is 5 * deltaTime, or 0.1 units for a 0.02 second frame.
    if (SceneObject* heli = helicopter.get(); heli && destination.get()) {
        const Vec3 goal = destination.get()->position();
        heli->setPosition(
            moveTowards(heli->position(), {goal.x - kApproachShort, goal.y, goal.z}, 5 * world().time().deltaTime));
    }
    setShown(allbuttons, false);
    setShown(alljoysticks, false);
    setShown(pbtn, false);
    co_await wait(5);
    // Both objects are looked up again after the wait, since either may have gone in those five
    // seconds; the success outcome opens even then.
    SceneObject* hero = player.get();
    SceneObject* heli = helicopter.get();
    if (hero && heli) {
        // The hero is freed before the helicopter becomes his child; were he still parented under
        // it, the two would form a loop.
        hero->setParent(nullptr);
        heli->setParent(nullptr);
        heli->setParent(hero);
        playState(hero, "Fly");
        hero->setPosition(moveTowards(hero->position(), heli->position(), 0.5f * world().time().deltaTime));
    }
    MissionOutcome::success().open(*this);
}

Sequence HelicopterController::offdest() {
    co_await wait(0.1f);
    HeroControllerFlags::vehicletaken = 0;
    vehicles::leaveVehicle(*this, helicopter.get(),
                           {.dummy = helicopterdummy.get(),
                            .dummyTakesRotation = true,
                            .hero = player.get(),
                            .heroBack =
                                [](SceneObject& hero) {
                                    playState(&hero, "idle");
                                    if (Animator* animator = hero.get<Animator>()) animator->setBool("isReact", false);
                                },
                            .buttons = {0, 1, 2, 3, 16},
                            .controls = {&helicoptertopersonbtn, &helijoy1, &helijoy2},
                            .onFoot = &personjoy,
                            .after = {&destination, &helicopter}});
}

namespace {

void check(const HelicopterController& c, std::vector<ContentError>& out) {
    vehicles::requireExitPoint(c, out, "helicopter");
    if (c.blast.empty()) {
        out.push_back(ContentError::about(c, "blast", "blast is not set (the explosion of a crash)",
                                          "set \"blast\" to the name of an explosion template"));
    }
}

const Registration<HelicopterController> registration("HelicopterController", [](ClassBuilder<HelicopterController>& c) {
    c.field("player", &HelicopterController::player, required("the hero"));
    c.field("raycube", &HelicopterController::raycube, required("the marker object the four rays start from"));
    // The offsets are optional: left out, they stay zero and the rays start at the marker's own
    // position.
    c.field("frontoffSets", &HelicopterController::frontoffSets);
    c.field("leftoffSets", &HelicopterController::leftoffSets);
    c.field("rightoffSets", &HelicopterController::rightoffSets);
    c.field("backoffSets", &HelicopterController::backoffSets);
    c.field("blast", &HelicopterController::blast);
    c.field("helicopter", &HelicopterController::helicopter, required("the helicopter body"));
    c.field("helicopterdummy", &HelicopterController::helicopterdummy,
            required("the parked helicopter shown after the hero gets out"));
    c.field("helicoptertopersonbtn", &HelicopterController::helicoptertopersonbtn,
            required("the leave-helicopter button"));
    c.field("helijoy1", &HelicopterController::helijoy1, required("the first helicopter joystick"));
    c.field("helijoy2", &HelicopterController::helijoy2, required("the second helicopter joystick"));
    c.field("personjoy", &HelicopterController::personjoy, required("the hero's on-foot joystick"));
    c.field("destination", &HelicopterController::destination, required("the helicopter's destination marker"));
    c.field("pbtn", &HelicopterController::pbtn, required("the pause button"));
    c.field("alljoysticks", &HelicopterController::alljoysticks, required("the panel of every joystick"));
    c.field("allbuttons", &HelicopterController::allbuttons, required("the panel of every button"));
    c.field("map", &HelicopterController::map, required("the minimap panel"));
    c.op("HeliPerson", &HelicopterController::HeliPerson);
    // crash(), land() and HeliPerson() start these sequences by name, so a renamed string has to
    // change in both places.
    c.sequence("levelfailed", &HelicopterController::levelfailed);
    c.sequence("LevelComplete", &HelicopterController::LevelComplete);
    c.sequence("offdest", &HelicopterController::offdest);
    c.check(&check);
});

}  // namespace
}  // namespace hc
