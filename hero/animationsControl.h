#pragma once
// The clip-animated hero's surroundings: climbable walls onto a roof, the death
// from falling off the roof to the floor, the action buttons hidden in water,
// and the alarm that brings the scene's waiting enemies into play. Everything
// is triggered by named trigger volumes and tagged surfaces.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/services/SoundSource.h"

namespace hc {

class animationsControl : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The hero is up on the roof, where touching the floor kills him.
    static inline bool roof = false;
    // One-shot latch: the roof-fall death has been played.
    static inline bool B_death = false;

    static constexpr int kAlarmBlinks = 100001;

    // --- set in content
    ObjectRef joystickup;      // the climbing joystick, shown while on the wall
    ObjectRef joystickfake;    // stands in for the joystick during the half-second climb transitions
    ObjectRef joystickorg;     // the normal movement joystick
    ObjectRef climb1Position;  // pose taken at the foot of the wall
    SoundClip fall, deathsound;
    ObjectRef MainCamera;  // carries GameDialogs and the JoystickEvent
    ObjectRef buttons;     // the hero's action buttons
    ObjectRef alarm;       // removed when the alarm goes off in the roof-start mission
    ObjectRef Enemy1, Enemy2, Enemy3, Enemy4, Enemy5, Enemy6, Enemy7, Enemy8;  // waiting for the alarm
    ObjectRef Enemy1fake, Enemy2fake, Enemy3fake;                              // decoys removed by the alarm
    ObjectRef warning;                                                         // the blinking warning sign
    ObjectRef warningsound;  // the alarm sound, activated by the alarm

    void onStart() override;
    void onTriggerEnter(const Contact& contact) override;
    void onControllerHit(const ControllerHit& hit) override;
    void onContactBegin(const Contact& contact) override;

    Sequence co_Climb();   // onto the roof
    Sequence co_Climb2();  // off the roof
    Sequence death();      // the roof fall; the failure dialog 5.2 s later
    Sequence alaramOn();   // the warning sign blinks for the rest of the mission

private:
    void wakeEnemies();
    [[nodiscard]] bool heroFlying() const;  // in flight, on either hero's flight
    void crossFade(const char* clip) const;
    void stopClips() const;
    void playSound(const SoundClip& clip) const;

    bool buttonsHidden_ = false;  // the buttons are hidden by water or the climb, not by anyone else
};

}  // namespace hc
