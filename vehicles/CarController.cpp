/*
 * Runs a drivable car through a mission: it takes bumps, ends the mission on a wreck or a hit
 * citizen, and plays out the stop whose trigger it touches. Contacts lower the life counters or
 * pick a step from a table by trigger name, and onFrame turns the counters into the health bar,
 * the failure and the enemy car's damage. A stop parks the car or lets the hero out, then often
 * starts a timed sequence that gives the car back or opens the outcome. The hero's flags are
 * static, and destinationcount records the progress.
 */
#include "vehicles/CarController.h"

#include <array>
#include <string>

#include "city/CharterScript.h"
#include "city/charterscript2.h"
#include "flow/MissionOutcome.h"
#include "flow/SceneTraits.h"
#include "flow/flags/HeroControllerFlags.h"
#include "minimap/MapMarker.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/services/Device.h"
#include "platform/ui/Renderer.h"
#include "vehicles/VehicleScene.h"
#include "vehicles/fireController.h"

namespace hc {

namespace {

// Scene indices with rules of their own.
constexpr int kLowDummyCount = 4;  // HeroController.carcount that parks the dummy low
constexpr float kLowDummyDrop = 0.7f;

// Tags that cost the car no life when bumped.
bool harmless(const SceneObject& other) {
    // "walkers" is not in the list, so hitting a citizen costs life like any other obstacle.
    // "ECar" is: ramming the enemy car lowers enemycarlife in touched instead of lifecar.
    static const std::array<const char*, 6> tags = {"ground", "destination", "Player", "CPlayer", "Enemy", "ECar"};
    for (const char* tag : tags)
        if (other.compareTag(tag)) return true;
    return false;
}

// This helper and the two after it do nothing when the object is null or lacks the component, so
// the steps below can pass the result of a reference's get() untested.
void setBool(SceneObject* o, const char* name, bool value) {
    if (Animator* animator = o ? o->get<Animator>() : nullptr) animator->setBool(name, value);
}

void playState(SceneObject* o, const char* state) {
    if (Animator* animator = o ? o->get<Animator>() : nullptr) animator->play(state);
}

void setWalker(SceneObject* o, bool on) {
    if (CharterScript* walker = o ? o->get<CharterScript>() : nullptr) walker->setEnabled(on);
}

}  // namespace

// Overwrites what the life fields held before, so a lifecar or enemycarlife set earlier has no
// effect once this has run. lifecar is a fraction counting down from 1, handed straight to the
// health bar as its fill; enemycarlife counts hits.
void CarController::onStart() {
    enemycarlife = 5;
    lifecar = 1;
    ourlifeend = false;
    enemyCarBlown_ = false;
}

void CarController::onFrame() {
    const SceneTraits& traits = SceneTraits::of(world());
    if (traits.enemyCarChase && enemycarlife <= 4) chaseEnemyCar();

    // Zero still counts as alive: touched sets exactly 0 for a hit citizen, which empties the bar
    // and leaves that failure its own message. A value below zero is a wreck, and ourlifeend lets
    // the wreck branch run once although lifecar stays negative.
    if (lifecar >= 0) {
        if (Image* bar = healthbar.get()) bar->setFill(lifecar);
    } else if (!ourlifeend) {
        ourlifeend = true;
        setShown(allbuttons, false);
        setShown(alljoysticks, false);
        SceneObject& self = object();
        vehicles::effectAt(*this, blastparticles, self.position(), self.rotation(), 2);
        if (Label* text = message.get()) text->object().setActive(false);
        if (Label* text = message2.get()) {
            text->object().setActive(true);
            text->text = "Drive Carefully !";
        }
        startOnce("levelfailed");
    }

    // In scenes that force markers this repeats each frame, so a marker that was switched off
    // comes back on as long as its destination object exists. PersonBtn clears ispointing, which
    // stops this until the flag is set again.
    if (traits.markersForced && HeroControllerFlags::ispointing)
        for (const ObjectRef* point : {&destinationpoint, &destinationpoint2, &destinationpoint3})
            if (SceneObject* o = point->get())
                if (MapMarker* marker = o->get<MapMarker>()) marker->isActive = true;
}

// person1 is the enemy car here, and the first five children of its first child are the parts that
// show damage.
void CarController::chaseEnemyCar() {
    SceneObject* enemy = person1.get();
    if (!enemy) return;
    // A part takes the damaged material once enemycarlife is at most 4 minus its index: at 4 just
    // part 0 changes, at 2 parts 0, 1 and 2, at 0 all five. Later frames write the same material
    // again, and a part that is absent or has no Renderer is skipped.
    if (SceneObject* body = enemy->child(0))
        for (int part = 0; part < 5; ++part)
            if (enemycarlife <= 4 - part)
                if (SceneObject* piece = body->child(static_cast<std::size_t>(part)))
                    if (Renderer* look = piece->get<Renderer>()) look->material = theNewMaterial;
    // More contacts can push enemycarlife below zero, hence a test for > 0 rather than for exactly
    // 0. enemyCarBlown_ keeps the explosion and the win to a single frame.
    if (enemycarlife > 0 || enemyCarBlown_) return;
    enemyCarBlown_ = true;
    vehicles::effectAt(*this, blastparticles, enemy->position(), enemy->rotation(), 0);
    setWalker(enemy, false);
    vehicles::setKinematic(object().ref().get(), true);
    startOnce("LevelComplete");
}

void CarController::onContactBegin(const Contact& contact) {
    if (const SceneObject* other = contact.other.get()) touched(*other);
}

void CarController::onTriggerEnter(const Contact& contact) {
    if (const SceneObject* other = contact.other.get()) touched(*other);
}

// Damage goes by the other object's tag and stops by its name, independently: a trigger with a tag
// outside the harmless list costs a bump and still runs its step.
void CarController::touched(const SceneObject& other) {
    Device* device = world().tryService<Device>();
    if (!harmless(other)) {
        lifecar -= kBumpDamage;
        if (device) device->vibrate();
    }
    if (other.compareTag("walkers")) {
        // The contact gives a const object; going through ref() yields the pointer that the
        // changes below need.
        SceneObject* citizen = other.ref().get();
        if (Label* text = message.get()) text->text = "Car hit with Citizen !";
        setWalker(citizen, false);
        crossFade(citizen, "death");
        // Set after the bump damage above, so the result is exactly 0 whatever was left, and
        // onFrame does not take this for a wreck.
        lifecar = 0;
        if (Label* text = message.get()) text->object().setActive(true);
        startOnce("levelfailed");
    }
    if (other.compareTag("ECar")) {
        --enemycarlife;
        if (device) device->vibrate();
    }
    reachDestination(other);
}

// Lets the hero out away from any stop: the parked dummy takes the car's heading, the health
// displays switch from car to hero, and leaveVehicle does the rest.
void CarController::PersonBtn() {
    HeroControllerFlags::ispointing = false;
    HeroControllerFlags::vehicletaken = 0;
    SceneObject& self = object();
    if (SceneObject* dummy = redcardummy.get()) {
        dummy->setActive(true);
        setWalker(dummy, false);
        // At carcount 4 the dummy goes to the car's position, 0.7 lower: a car at height 1.0 puts
        // it at 0.3. For other counts this method leaves its position as it is and copies the
        // rotation alone.
        if (HeroControllerFlags::carcount == kLowDummyCount)
            dummy->setPosition(self.position() - Vec3(0, kLowDummyDrop, 0));
        dummy->setRotation(self.rotation());
        // Where the trait is set, the dummy is marked on the map while destinationcount is 0; once
        // a step has raised it, leaving the car turns the marker off.
        if (SceneTraits::of(world()).dummyMarkerFollowsProgress)
            if (MapMarker* marker = dummy->get<MapMarker>()) marker->isActive = destinationcount == 0;
    }
    setShown(lifeperson, true);
    setShown(lifescar, false);
    vehicles::hideTagged(*this, "carcamera");
    // The dummy is parked above (its place depends on the scene); the rest is every vehicle's way out.
    vehicles::leaveVehicle(*this, &self,
                           {.hero = player.get(),
                            .heroBack =
                                [](SceneObject& hero) {
                                    playState(&hero, "idle");
                                    setBool(&hero, "isReact", false);
                                },
                            .buttons = {0, 1, 2, 3, 16},
                            .controls = {&peronbtn, &carcontrols},
                            .onFoot = &joysticks,
                            .after = {&car}});
}

// Sets a static flag and touches no car, so it can be registered with staticOp.
void CarController::B_FireTank() { fireController::isBulletFired = true; }

// --- shared steps of the destinations ---------------------------------------

void CarController::putHeroOut() {
    // Shows the hero without placing him: the steps that call this set his position next, by
    // heroBeside or, in outWithGun, directly.
    setShown(carcontrols, false);
    vehicles::hideTagged(*this, "carcamera");
    vehicles::cameraCue(*this, "SetTar2");
    setShown(peronbtn, false);
    setShown(player, true);
}

void CarController::restoreOnFootControls() {
    // The numbers are child indices in the tagged panels, so reordering a panel's children changes
    // what appears. allbuttons is left to the callers.
    setShown(alljoysticks, true);
    vehicles::setPanelChildren(*this, "myjoysticks", {0}, true);
    vehicles::setPanelChildren(*this, "mybtns", {0, 1, 2, 3}, true);
}

// Called ahead of removeDestination, because it reaches the marker through the destination object
// that is about to be destroyed.
void CarController::markerOff(const ObjectRef& destination) {
    if (SceneObject* o = destination.get())
        if (MapMarker* marker = o->get<MapMarker>()) {
            marker->isActive = false;
            marker->hide();
        }
}

// A reference that resolves to nothing is ignored. finishAtThird and finishChase pass false for
// deactivate, having hidden the object already.
void CarController::removeDestination(const ObjectRef& destination, bool deactivate) {
    SceneObject* o = destination.get();
    if (!o) return;
    if (deactivate) o->setActive(false);
    world().destroy(o);
}

// Undoes what a stop did to the car. withCamera mirrors the stop: firstStop and secondStop hide
// the car camera, so their sequences pass true, while walkOff leaves it on and its sequences pass
// false.
void CarController::backOnTheRoad(bool withCamera) {
    vehicles::setKinematic(car.get(), false);
    setShown(carcontrols, true);
    if (withCamera) setShown(carcamera, true);
    setShown(peronbtn, true);
}

namespace {

// One destination trigger and what reaching it does.
struct DestinationStep {
    const char* trigger;                              // the trigger object's name
    void (CarController::*step)(const SceneObject&);  // what reaching it does
};

}  // namespace

// The destination steps, by trigger name; each step says what it does above
// its definition below.
void CarController::reachDestination(const SceneObject& trigger) {
    // Case matters: "destination 2" is a stop on the way, "Destination 2" ends the mission. The
    // first match ends the search, and an unlisted name does nothing, which is normal since
    // touched passes each object the car meets. A new stop needs a row here and, for the
    // references it uses, one in destinationNeeds.
    static const DestinationStep steps[] = {
        {"destination", &CarController::firstStop},
        {"destination 001", &CarController::walkOff},
        {"destination levl7", &CarController::walkOff},
        {"destination 2", &CarController::secondStop},
        {"Destination 2", &CarController::finishAtSecond},
        {"destination 22", &CarController::outAtSecondStop},
        {"destination lvl9", &CarController::outBesideDummy},
        {"destination Club", &CarController::arriveAtClub},
        {"destination levl8", &CarController::outBesideGreenCar},
        {"destination 3", &CarController::finishAtThird},
        {"destination lvl12", &CarController::outWithGun},
        {"Dest Level6", &CarController::finishChase},
    };
    for (const DestinationStep& d : steps)
        if (trigger.name() == d.trigger) return (this->*d.step)(trigger);
}

// The offset follows the world axes and does not turn with the spot: beside (10, 0, 5), dx 3 and
// dz 1 put the hero at (13, 0, 6). A dummy that has to be moved is therefore parked before this
// call.
void CarController::heroBeside(const ObjectRef& spot, float dx, float dz) {
    SceneObject* hero = player.get();
    if (SceneObject* o = spot.get(); o && hero) hero->setPosition(o->position() + Vec3(dx, 0, dz));
}

void CarController::enableOnRig(const char* spawner) {
    if (SceneObject* rig = scene().findWithTag("MainCamera")) vehicles::setEnabledByName(rig, spawner, true);
}

// Parks the car at the first stop and drives on: DriveCar where the passenger
// chain runs, else DriveCar001.
void CarController::firstStop(const SceneObject&) {
    SceneObject* self = car.get();
    destinationcount = 1;
    markerOff(destinationpoint);
    vehicles::placeAt(self, parkpos.get());
    removeDestination(destinationpoint, true);
    // Forces do not move a kinematic body, so the car stays put until the sequence started below
    // calls backOnTheRoad.
    vehicles::setKinematic(self, true);
    setShown(carcontrols, false);
    setShown(peronbtn, false);
    vehicles::hideTagged(*this, "carcamera");
    vehicles::cameraCue(*this, "Destiantion1Cam");
    startSequence(SceneTraits::of(world()).taxiChain ? "DriveCar" : "DriveCar001");
}

// Parks the car and lets the passengers walk off (DriveCarLevel5, DriveCarLevel7).
void CarController::walkOff(const SceneObject& trigger) {
    SceneObject* self = car.get();
    const std::string& name = trigger.name();
    destinationcount = 1;
    markerOff(destinationpoint);
    vehicles::placeAt(self, parkpos.get());
    removeDestination(destinationpoint, false);
    vehicles::setKinematic(self, true);
    setShown(carcontrols, false);
    setShown(peronbtn, false);
    startSequence(name == "destination 001" ? "DriveCarLevel5" : "DriveCarLevel7");
}

// Parks at the second stop, the passenger gets out, DriveCar2 drives on.
void CarController::secondStop(const SceneObject&) {
    SceneObject* self = car.get();
    destinationcount = 2;
    markerOff(destinationpoint2);
    vehicles::placeAt(self, parkpos2.get());
    removeDestination(destinationpoint2, true);
    vehicles::setKinematic(self, true);
    setShown(carcontrols, false);
    vehicles::hideTagged(*this, "carcamera");
    // DriveCar and DriveCar001 switch this walker on and hide the passenger when they end. So it
    // goes off here before he is made active at the new spot, and DriveCar2 uses charterscript2
    // for the walk away.
    setWalker(person1.get(), false);
    setShown(peronbtn, false);
    if (SceneObject* passenger = person1.get()) {
        passenger->setActive(true);
        vehicles::placeAt(passenger, oldmannewpos.get());
    }
    vehicles::cameraCue(*this, "Destiantion2Cam");
    startSequence("DriveCar2");
}

// Stops the car: the mission is complete.
void CarController::finishAtSecond(const SceneObject& trigger) {
    SceneObject* self = car.get();
    // Destroys the trigger that was touched and not destinationpoint2, so this step needs no
    // destination reference; destinationcount is left as it was.
    world().destroy(trigger.ref().get());
    vehicles::setKinematic(self, true);
    setShown(carcontrols, false);
    startOnce("LevelComplete");
}

// Parks the dummy at the second stop, the hero gets out on foot and the enemy waves start.
void CarController::outAtSecondStop(const SceneObject&) {
    // The drivable car is not parked here: newdummycar appears at parkpos2 in its place, the hero
    // is placed beside that dummy, and the car itself is hidden at the end.
    HeroControllerFlags::vehicletaken = 0;
    destinationcount = 2;
    markerOff(destinationpoint2);
    if (SceneObject* dummy = newdummycar.get()) {
        dummy->setActive(true);
        vehicles::placeAt(dummy, parkpos2.get());
    }
    removeDestination(destinationpoint2, true);
    setShown(person2, true);
    putHeroOut();
    heroBeside(newdummycar, 1, 1);
    restoreOnFootControls();
    vehicles::setPanelChildren(*this, "mybtns", {16, 18}, true);
    vehicles::setPanelChildren(*this, "mybtns", {9}, false);
    setShown(allbuttons, true);
    setShown(lifescar, false);
    setShown(lifeperson, true);
    enableOnRig("EnemySpawner");
    setShown(car, false);  // last: this component stops with its car
}

// The hero gets out beside the parked dummy, the citizens appear.
void CarController::outBesideDummy(const SceneObject&) {
    HeroControllerFlags::vehicletaken = 0;
    destinationcount = 1;
    setShown(newdummycar, true);
    removeDestination(destinationpoint, false);
    setShown(person2, true);
    setShown(person3, true);
    putHeroOut();
    heroBeside(newdummycar, 1, 0);
    restoreOnFootControls();
    vehicles::setPanelChildren(*this, "mybtns", {16}, true);
    vehicles::setPanelChildren(*this, "mybtns", {9}, false);
    setShown(allbuttons, true);
    setShown(car, false);
}

// Parks at the Club, the guests walk in: the mission is complete.
void CarController::arriveAtClub(const SceneObject&) {
    SceneObject* self = car.get();
    HeroControllerFlags::vehicletaken = 0;
    destinationcount = 2;
    markerOff(destinationpoint2);
    vehicles::placeAt(self, parkpos2.get());
    vehicles::setKinematic(self, true);
    removeDestination(destinationpoint2, true);
    for (const ObjectRef* guest : {&person2, &person3})
        if (SceneObject* o = guest->get()) {
            o->setActive(true);
            playState(o, "walk");
        }
    setShown(carcontrols, false);
    vehicles::hideTagged(*this, "carcamera");
    vehicles::cameraCue(*this, "Destiantion1Cam");
    setShown(peronbtn, false);
    setShown(alljoysticks, false);
    setShown(allbuttons, false);
    // LevelComplete1 waits 5 s, which gives the guests time to walk in. It hides nothing itself,
    // so the joysticks and buttons are taken away above.
    startOnce("LevelComplete1");
}

// Parks the green dummy, the hero gets out beside it.
void CarController::outBesideGreenCar(const SceneObject&) {
    HeroControllerFlags::vehicletaken = 0;
    destinationcount = 1;
    // Two swaps happen in this step: dummygreencar replaces the car at parkpos and is what the
    // hero stands beside, while newdummycar takes over from newdummycar2.
    if (SceneObject* dummy = dummygreencar.get()) {
        dummy->setActive(true);
        vehicles::placeAt(dummy, parkpos.get());
    }
    removeDestination(destinationpoint, false);
    putHeroOut();
    heroBeside(dummygreencar, 3, 1);
    restoreOnFootControls();
    vehicles::setPanelChildren(*this, "mybtns", {9}, false);
    setShown(newdummycar, true);
    setShown(newdummycar2, false);
    setShown(allbuttons, true);
    setShown(car, false);
}

// The third stop: the mission is complete.
void CarController::finishAtThird(const SceneObject&) {
    SceneObject* self = car.get();
    destinationcount = 3;
    markerOff(destinationpoint3);
    setShown(destinationpoint3, false);
    setShown(peronbtn, false);
    removeDestination(destinationpoint3, false);
    vehicles::setKinematic(self, true);
    startOnce("LevelComplete");
}

// The hero gets out with the gun and the second enemy waves start.
void CarController::outWithGun(const SceneObject&) {
    // Differs from the other steps that let the hero out: the drivable car itself is parked and is
    // not hidden, so the hero is placed relative to it and no dummy has to stand in at the parking
    // spot.
    SceneObject* self = car.get();
    SceneObject* hero = player.get();
    HeroControllerFlags::vehicletaken = 0;
    destinationcount = 1;
    vehicles::placeAt(self, parkpos.get());
    vehicles::setKinematic(self, true);
    removeDestination(destinationpoint, false);
    putHeroOut();
    setShown(gunuse, true);
    if (hero && self) hero->setPosition(self->position() + Vec3(3, 0, 1));
    setShown(alljoysticks, true);
    // These two calls repeat what restoreOnFootControls does to the panels, with button 16 added.
    vehicles::setPanelChildren(*this, "myjoysticks", {0}, true);
    vehicles::setPanelChildren(*this, "mybtns", {0, 1, 2, 16, 3}, true);
    vehicles::setPanelChildren(*this, "mybtns", {9}, false);
    enableOnRig("EnemySpawner2");
    setShown(newdummycar, true);
    setShown(newdummycar2, false);
    setShown(allbuttons, true);
}

// The end of the chase: the mission is complete.
void CarController::finishChase(const SceneObject&) {
    // Reaching this trigger is one way to win; chaseEnemyCar starts the same sequence when the
    // enemy car has no life left.
    SceneObject* self = car.get();
    destinationcount = 1;
    markerOff(destinationpoint);
    setShown(destinationpoint, false);
    setShown(peronbtn, false);
    removeDestination(destinationpoint, false);
    vehicles::setKinematic(self, true);
    startOnce("LevelComplete");
}

// --- timed sequences ---------------------------------------------------------

Sequence CarController::levelfailed() {
    // After a wreck onFrame has already hidden the button and joystick panels, but after a hit
    // citizen they may still be up, so they are hidden here too. The failure opens 1.1 s after the
    // start.
    co_await wait(0.1f);
    setShown(racecontrols, false);
    setShown(pbtn, false);
    setShown(alljoysticks, false);
    vehicles::hideMapImages(map);
    setShown(allbuttons, false);
    co_await wait(1);
    MissionOutcome::failure().open(*this);
}

Sequence CarController::LevelComplete() {
    // The outcome opens after 2.01 s. The panels are hidden here because some steps, such as
    // finishAtThird, leave allbuttons and alljoysticks alone.
    co_await wait(0.01f);
    setShown(allbuttons, false);
    setShown(alljoysticks, false);
    setShown(pbtn, false);
    co_await wait(2);
    MissionOutcome::success().open(*this);
}

Sequence CarController::LevelComplete1() {
    co_await wait(5);
    MissionOutcome::success().open(*this);
}

Sequence CarController::DriveCar() {
    // The car is free again 3.7 s after the start (1 + 2.7). The passenger walks for 2.7 s before
    // he is hidden, and the second destination appears last, when the car can already drive to it.
    co_await wait(1);
    setWalker(person1.get(), true);
    crossFade(person1.get(), "walk");
    co_await wait(2.7f);
    backOnTheRoad(true);
    setShown(person1, false);
    setShown(destinationpoint2, true);
}

Sequence CarController::DriveCar001() {
    // Does the same as DriveCar in 3.3 s, with the animator switched by its isidle and isRuning
    // parameters rather than by a cross-fade; the spelling has to match the animator's.
    co_await wait(1);
    setWalker(person1.get(), true);
    setBool(person1.get(), "isidle", false);
    setBool(person1.get(), "isRuning", true);
    co_await wait(2.3f);
    backOnTheRoad(true);
    setShown(person1, false);
    setShown(destinationpoint2, true);
}

Sequence CarController::DriveCar2() {
    co_await wait(0.5f);
    // A missing passenger skips the walk alone; the waits and the return to the road still follow,
    // 4.5 s in all.
    if (SceneObject* passenger = person1.get()) {
        vehicles::setEnabledByName(passenger, "charterscript2", true);
        crossFade(passenger, "walk");
    }
    co_await wait(4);
    backOnTheRoad(true);
    setShown(person1, false);
    setShown(person2, true);
    setShown(destinationpoint3, true);
}

Sequence CarController::DriveCarLevel5() {
    // No walk is started here: the passenger is hidden after 1 s and the car is freed at 2 s. The
    // next stop is destinationpoint3, not destinationpoint2.
    co_await wait(1);
    setShown(person1, false);
    co_await wait(1);
    backOnTheRoad(false);
    setShown(destinationpoint3, true);
}

Sequence CarController::DriveCarLevel7() {
    // Frees the car after 2.4 s (0.1 + 2.3), with the passenger hidden just before it.
    co_await wait(0.1f);
    setWalker(person1.get(), true);
    playState(person1.get(), "walk");
    co_await wait(2.3f);
    setShown(person1, false);
    backOnTheRoad(false);
    setShown(destinationpoint2, true);
}

// --- content check and registration -----------------------------------------

namespace {

using checks::problem;

struct Need {
    const char* field;
    const char* what;
};

// The references each destination's step uses, by trigger name.
struct DestinationNeeds {
    const char* name;
    std::vector<Need> needs;
};

// Uses the same trigger names as the table in reachDestination, and the two have to be kept in
// step by hand. "Destination 2" has no row because finishAtSecond uses no reference beyond those
// required everywhere. With "destination 3" in a scene, destinationpoint3 must be set there.
const std::vector<DestinationNeeds>& destinationNeeds() {
    static const std::vector<DestinationNeeds> table = {
        {"destination",
         {{"destinationpoint", "the first destination trigger"},
          {"parkpos", "the first parking spot"},
          {"person1", "the passenger"},
          {"destinationpoint2", "the destination shown next"}}},
        {"destination 001",
         {{"destinationpoint", "the first destination trigger"},
          {"parkpos", "the first parking spot"},
          {"person1", "the passenger"},
          {"destinationpoint3", "the destination shown next"}}},
        {"destination levl7",
         {{"destinationpoint", "the first destination trigger"},
          {"parkpos", "the first parking spot"},
          {"person1", "the passenger"},
          {"destinationpoint2", "the destination shown next"}}},
        {"destination 2",
         {{"destinationpoint2", "the second destination trigger"},
          {"parkpos2", "the second parking spot"},
          {"person1", "the passenger"},
          {"oldmannewpos", "where the passenger gets out"},
          {"person2", "the person shown after the stop"},
          {"destinationpoint3", "the destination shown next"}}},
        {"destination 22",
         {{"destinationpoint2", "the destination trigger"},
          {"newdummycar", "the dummy parked in the car's place"},
          {"parkpos2", "the parking spot of the dummy"},
          {"person2", "the person shown at the stop"}}},
        {"destination lvl9",
         {{"destinationpoint", "the destination trigger"},
          {"newdummycar", "the dummy parked in the car's place"},
          {"person2", "a person shown at the stop"},
          {"person3", "a person shown at the stop"}}},
        {"destination Club",
         {{"destinationpoint2", "the Club trigger"},
          {"parkpos2", "the parking spot at the Club"},
          {"person2", "a guest walking in"},
          {"person3", "a guest walking in"}}},
        {"destination levl8",
         {{"destinationpoint", "the destination trigger"},
          {"dummygreencar", "the dummy parked in the car's place"},
          {"parkpos", "the parking spot of the dummy"},
          {"newdummycar", "the dummy shown at the stop"}}},
        {"destination 3", {{"destinationpoint3", "the last destination trigger"}}},
        {"destination lvl12",
         {{"destinationpoint", "the destination trigger"},
          {"parkpos", "the parking spot"},
          {"gunuse", "the hero's gun"},
          {"newdummycar", "the dummy shown at the stop"}}},
        {"Dest Level6", {{"destinationpoint", "the destination trigger"}}},
    };
    return table;
}

// Covers what a required reference cannot express: that the objects carry the right components and
// children. An object reference that is not set passes here, since the registration below deals
// with those that are required.
void check(const CarController& c, std::vector<ContentError>& out) {
    if (c.message.object() && !c.message.get())
        problem(c, out, "message", "message points at an object without a Label", "give that object a Label");
    if (c.message2.object() && !c.message2.get())
        problem(c, out, "message2", "message2 points at an object without a Label", "give that object a Label");
    if (c.healthbar.object() && !c.healthbar.get())
        problem(c, out, "healthbar", "healthbar points at an object without an Image", "give that object an Image");
    if (c.blastparticles.empty())
        problem(c, out, "blastparticles", "blastparticles is not set (the explosion of a wreck)",
                "set \"blastparticles\" to the name of an explosion template");
    if (const SceneObject* body = c.car.get(); body && !body->get<PhysicsBody>())
        problem(c, out, "car", "the car has no PhysicsBody to park and release",
                "add a PhysicsBody to " + body->path());
    // Looks at this component's own object and not at car, because PersonBtn hands that object to
    // leaveVehicle.
    if (!c.object().child(0))
        problem(c, out, "", "the car has no first child (the exit point where the hero gets out)",
                "add an exit-point child as the first child of " + c.object().path());
    // In chase scenes person1 is the enemy car, so its structure must match what chaseEnemyCar
    // walks through: the first child, then parts 0 to 4, each with a Renderer.
    if (SceneTraits::of(c.scene()).enemyCarChase && c.person1.get()) {
        const SceneObject* body = c.person1.get()->child(0);
        if (!body)
            problem(c, out, "person1", "the enemy car has no body child holding its five parts",
                    "give " + c.person1.get()->path() + " a first child with five part children");
        // Each hit writes theNewMaterial on the next part's Renderer: a part without one, or
        // one that draws nothing, never shows the damage.
        for (std::size_t part = 0; body && part < 5; ++part) {
            const SceneObject* piece = body->child(part);
            if (!piece) {
                problem(c, out, "person1",
                        body->path() + " has no part " + std::to_string(part) +
                            " (the enemy car's parts take theNewMaterial hit by hit)",
                        "give " + body->path() + " five part children");
                continue;
            }
            if (!piece->get<Renderer>())
                problem(c, out, "theNewMaterial",
                        "the enemy car's part " + piece->path() +
                            " has no Renderer, so theNewMaterial written on "
                            "it shows nowhere",
                        "add a Renderer (with the part's own material) to " + piece->path());
            else if (!piece->visual || piece->visual->shape == VisualHint::Shape::None)
                problem(c, out, "theNewMaterial",
                        "the enemy car's part " + piece->path() +
                            " draws nothing (no visual), so theNewMaterial "
                            "written on it shows nowhere",
                        "give " + piece->path() + " a \"visual\"");
        }
        // Stands outside the loop, so an unset material is reported once and not for each part.
        if (c.theNewMaterial.name.empty())
            problem(c, out, "theNewMaterial", "theNewMaterial is not set (the enemy car's damaged look)",
                    "set \"theNewMaterial\" to a material name");
    }
}

// Runs while the program's static objects are initialised. The field names are the keys scene
// files use, so renaming one breaks the scenes that set it. References without required are not
// needed in every scene; the loop after the fields adds those a stop uses.
const Registration<CarController> registration("CarController", [](ClassBuilder<CarController>& c) {
    c.field("player", &CarController::player, required("the hero"));
    c.field("carcontrols", &CarController::carcontrols, required("the car's driving controls"));
    c.field("joysticks", &CarController::joysticks, required("the hero's on-foot joystick"));
    c.field("carcamera", &CarController::carcamera, required("the camera following the car"));
    c.field("car", &CarController::car, required("the drivable car"));
    c.field("peronbtn", &CarController::peronbtn, required("the leave-car button"));
    c.field("redcardummy", &CarController::redcardummy, required("the parked dummy of this car"));
    c.field("pbtn", &CarController::pbtn, required("the pause button"));
    c.field("racecontrols", &CarController::racecontrols, required("the race-control panel hidden on failure"));
    c.field("alljoysticks", &CarController::alljoysticks, required("the panel of every joystick"));
    c.field("allbuttons", &CarController::allbuttons, required("the panel of every action button"));
    c.field("map", &CarController::map, required("the minimap panel"));
    c.field("message", &CarController::message, required("a text showing the citizen failure"));
    c.field("message2", &CarController::message2, required("a text showing the wreck failure"));
    c.field("person1", &CarController::person1);
    c.field("person2", &CarController::person2);
    c.field("person3", &CarController::person3);
    c.field("destinationpoint", &CarController::destinationpoint);
    c.field("destinationpoint2", &CarController::destinationpoint2);
    c.field("destinationpoint3", &CarController::destinationpoint3);
    c.field("parkpos", &CarController::parkpos);
    c.field("parkpos2", &CarController::parkpos2);
    c.field("oldmannewpos", &CarController::oldmannewpos);
    c.field("blastparticles", &CarController::blastparticles);
    c.field("theNewMaterial", &CarController::theNewMaterial);
    c.field("lifescar", &CarController::lifescar, required("the car's health display"));
    c.field("lifeperson", &CarController::lifeperson, required("the hero's health display"));
    c.field("newdummycar", &CarController::newdummycar);
    c.field("newdummycar2", &CarController::newdummycar2);
    c.field("dummygreencar", &CarController::dummygreencar);
    c.field("gunuse", &CarController::gunuse);
    c.field("healthbar", &CarController::healthbar, required("an Image showing the car's life"));
    c.field("lifecar", &CarController::lifecar);
    c.field("enemycarlife", &CarController::enemycarlife);
    c.field("ourlifeend", &CarController::ourlifeend);
    // A destination's step uses these references only in the scenes that hold its trigger.
    for (const DestinationNeeds& d : destinationNeeds())
        for (const Need& n : d.needs)
            c.need(n.field, required(std::string(n.what) + ", which the \"" + d.name + "\" trigger of this scene uses")
                                .when(checks::inScenesWithObject(d.name)));
    // Scene buttons name an operation by class and name, as in VehicleDoor.GetIn, so this one is
    // CarController.PersonBtn.
    c.op("PersonBtn", &CarController::PersonBtn);
    c.staticOp("B_FireTank", &CarController::B_FireTank);
    // startOnce and startSequence are given these names as strings, so each must be registered
    // under exactly the text the calls use.
    c.sequence("levelfailed", &CarController::levelfailed);
    c.sequence("LevelComplete", &CarController::LevelComplete);
    c.sequence("LevelComplete1", &CarController::LevelComplete1);
    c.sequence("DriveCar", &CarController::DriveCar);
    c.sequence("DriveCar001", &CarController::DriveCar001);
    c.sequence("DriveCar2", &CarController::DriveCar2);
    c.sequence("DriveCarLevel5", &CarController::DriveCarLevel5);
    c.sequence("DriveCarLevel7", &CarController::DriveCarLevel7);
    c.flag("destinationcount", &CarController::destinationcount);
    c.check(&check);
});

}  // namespace
}  // namespace hc
