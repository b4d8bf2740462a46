#pragma once
// Turns the movement joystick's input into the animator-driven hero's locomotion
// state ("idle", "walk", "run", "Flying Mode"), ends the action lock one second
// after it was set, and shows the hero's death once his life has ended.
#include "platform/core/Component.h"
#include "platform/kits/JoystickKit.h"

namespace hc {

class JoystickEvent : public Component {
public:
    ObjectRef person;  // the hero: his animator receives every state change

    static constexpr const char* kMoveJoystick = "Move_Turn_Joystick";
    static constexpr float kRunThreshold = 0.5f;  // vertical stick value, in size, from which the hero runs

    void onEnable() override;   // subscribes to the joystick kit's move and move-end events
    void onDisable() override;  // unsubscribes from both
    void onDestroy() override;
    void onFrame() override;

    // The movement joystick is off-centre (every frame while held).
    void On_JoystickMove(const StickEvent& move);
    // The movement joystick was let go.
    void On_JoystickMoveEnd(const StickEvent& move);

    Sequence againtrue();  // clears HeroController.aniControl 1 s after it starts

private:
    void unsubscribe();
    void play(const char* state) const;
    void setBool(const char* name, bool value) const;
    int moveToken_ = 0, endToken_ = 0;
};

}  // namespace hc
