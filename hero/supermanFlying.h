#pragma once
// Flight of the clip-animated hero: a fly button lifts him 10 units, his height
// decides whether he counts as flying (715 units or higher), and a small rescue
// task ("person1" picked up, "destination" reached) completes the mission.
#include "platform/core/Component.h"

namespace hc {

class supermanFlying : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // One-shot latch: the hero's return below the flight height has been handled (the landing cue sent).
    static inline bool herofly = false;

    static constexpr float kFlightHeight = 715;  // height from which the hero counts as up
    static constexpr float kLift = 10;           // units the fly button lifts him

    // --- set in content
    ObjectRef joystick2;         // the flight joystick, shown after the fly button
    ObjectRef flybtn;            // the fly button, shown whenever the hero is below the flight height
    ObjectRef mainCamera1;       // carries the GameDialogs
    ObjectRef mainCamera2;       // the follow camera, receives "f_herofly" and "f_herostart"
    ObjectRef person1, person2;  // the person to rescue, before and after pick-up
    ObjectRef destination;       // the drop-off point, shown after the pick-up

    void onStart() override;
    void onFrame() override;  // the height check
    void onControllerHit(const ControllerHit& hit) override;
    void onTriggerEnter(const Contact& contact) override;

    void flybtnFun();       // the fly button
    Sequence lvlComlete();  // opens the success dialog 1 s after the drop-off and stops time

private:
    void cue(const char* message) const;
    void crossFade(const char* clip) const;
};

}  // namespace hc
