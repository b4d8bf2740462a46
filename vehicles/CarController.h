#pragma once
// Everything around the drive of a drivable car (its on-screen controls move
// it): the car's life and its health bar, bump damage, the penalty for
// running over a citizen, the enemy-car chase, the leave-car button, the
// tank fire button, and the destination triggers of the driving missions,
// each recognised by its object name.
#include "flow/flags/CarControllerFlags.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace hc {

class CarController : public Component, public CarControllerFlags {
public:
    // Life lost per bump against anything that is not ground, a destination, a person or the enemy car.
    static constexpr float kBumpDamage = 0.15f;

    // --- set in content
    ObjectRef player;                     // the hero, put beside the car when he gets out
    ObjectRef carcontrols;                // the car's on-screen driving controls
    ObjectRef joysticks;                  // the hero's on-foot joystick
    ObjectRef carcamera;                  // the camera following the car
    ObjectRef car;                        // the drivable car (carries the PhysicsBody)
    ObjectRef peronbtn;                   // the leave-car button (bound to PersonBtn)
    ObjectRef redcardummy;                // the parked dummy shown where the hero left the car
    ObjectRef pbtn;                       // the pause button
    ObjectRef racecontrols;               // the race-control panel, hidden on failure
    ObjectRef alljoysticks;               // the panel of every joystick
    ObjectRef allbuttons;                 // the panel of every action button
    ObjectRef map;                        // the minimap panel
    Ref<Label> message;                   // failure text for running over a citizen
    Ref<Label> message2;                  // failure text for wrecking the car
    ObjectRef person1, person2, person3;  // passengers; in scene index 6 person1 is the enemy car
    ObjectRef destinationpoint, destinationpoint2, destinationpoint3;  // destination triggers with a MapMarker
    ObjectRef parkpos, parkpos2;                                       // parking spots (position and rotation)
    ObjectRef oldmannewpos;                                            // where person1 is put at "destination 2"
    TemplateRef blastparticles;                                        // explosion effect template
    MaterialName theNewMaterial;                                       // put on the enemy car's parts as it takes hits
    ObjectRef lifescar;                                                // the car's health display
    ObjectRef lifeperson;                                              // the hero's health display
    ObjectRef newdummycar, newdummycar2, dummygreencar;                // parked dummies used by some destinations
    ObjectRef gunuse;                                                  // shown at "destination lvl12"
    Ref<Image> healthbar;                                              // its fill amount shows lifecar

    // --- state
    float lifecar = 1;        // 1 intact; below 0 wrecked
    int enemycarlife = 5;     // hits the enemy car can still take (scene index 6)
    bool ourlifeend = false;  // this car has been wrecked

    void onStart() override;
    void onFrame() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;

    void PersonBtn();  // bound to the leave-car button
    // Bound to the tank's fire button; touches only the class-level fire request, so the button needs no target.
    static void B_FireTank();

    Sequence levelfailed();
    Sequence LevelComplete();
    Sequence LevelComplete1();
    Sequence DriveCar();
    Sequence DriveCar001();
    Sequence DriveCar2();
    Sequence DriveCarLevel5();
    Sequence DriveCarLevel7();

private:
    void touched(const SceneObject& other);
    void chaseEnemyCar();
    // Reaching a destination trigger runs its step (the table in CarController.cpp).
    void reachDestination(const SceneObject& trigger);
    void firstStop(const SceneObject& trigger);
    void walkOff(const SceneObject& trigger);
    void secondStop(const SceneObject& trigger);
    void finishAtSecond(const SceneObject& trigger);
    void outAtSecondStop(const SceneObject& trigger);
    void outBesideDummy(const SceneObject& trigger);
    void arriveAtClub(const SceneObject& trigger);
    void outBesideGreenCar(const SceneObject& trigger);
    void finishAtThird(const SceneObject& trigger);
    void outWithGun(const SceneObject& trigger);
    void finishChase(const SceneObject& trigger);
    // Shared steps of the destination triggers.
    void heroBeside(const ObjectRef& spot, float dx, float dz);
    void enableOnRig(const char* spawner);
    void putHeroOut();
    void restoreOnFootControls();
    void markerOff(const ObjectRef& destination);
    void removeDestination(const ObjectRef& destination, bool deactivate);
    void backOnTheRoad(bool withCamera);
    bool enemyCarBlown_ = false;
};

}  // namespace hc
