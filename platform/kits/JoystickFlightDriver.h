#pragma once
// Lets a touch joystick fly a character: while the on-screen flight stick
// (`panel`) is shown the character hangs in the air with no gravity, the
// stick steers him level (its up is the main camera's forward, as on foot)
// and, while the stick is let go, he sinks slowly; the object's walking
// driver rests meanwhile. Once the panel is hidden the walking driver (and
// its gravity) takes over again. What shows and hides the panel is the
// scene's business.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/kits/StickDriving.h"

namespace hc {

class JoystickFlightDriver : public Component {
public:
    std::string joystick = "Fly_Joystick";  // name of the flight joystick in the kit
    ObjectRef panel;                        // the on-screen flight stick; flying only while it is shown
    float flySpeed = 10;                    // m/s at full deflection
    float turnSpeed = 360;                  // degrees/s the facing turns towards the stick
    float sinkSpeed = 1.5f;                 // m/s downwards while the stick is let go

    // Whether the panel is shown now, so the character is in the air.
    [[nodiscard]] bool flying() const;

    // Flies for this frame's scaled time; needs a CharacterController on the object.
    void onFrame() override;
    void onDisable() override;

private:
    stick::WalkerRest walkerRest_;  // the walking driver rests while he flies
};

}  // namespace hc
