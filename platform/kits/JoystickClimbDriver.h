#pragma once
// Lets a touch joystick move a character up and down a wall: while the
// on-screen climbing stick (`panel`) is shown, the stick's vertical axis
// moves the object straight up or down through its CharacterController, with
// no gravity, up only as far as a solid wall stands in front of his feet,
// and the object's walking driver rests; once the panel is hidden
// again the walking driver takes over. What shows and hides the panel is the
// scene's business.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/kits/StickDriving.h"

namespace hc {

class JoystickClimbDriver : public Component {
public:
    std::string joystick = "Climb_Joystick";  // name of the climbing joystick in the kit
    ObjectRef panel;                          // the on-screen climbing stick; climbing only while it is shown
    float climbSpeed = 2.5f;                  // m/s at full deflection

    // Whether the panel is shown now, so the character hangs on the wall.
    [[nodiscard]] bool climbing() const;

    // Climbs for this frame's scaled time; needs a CharacterController on the object.
    void onFrame() override;
    void onDisable() override;

private:
    // Whether a solid collider (not a trigger, not the character's own) stands
    // right in front of the character at `height`.
    [[nodiscard]] bool wallAhead(float height, float radius) const;
    stick::WalkerRest walkerRest_;  // the walking driver rests while the character hangs on the wall
};

}  // namespace hc
