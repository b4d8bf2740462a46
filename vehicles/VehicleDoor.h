#pragma once
// The scene's way into a vehicle, written as content: a parked dummy shows its
// get-in button while the hero stands within reach, and the button swaps the
// dummy for the drivable vehicle at the dummy's place, shows the vehicle's
// controls and hides the hero and his on-foot controls (the lists `show` and
// `hide`). Leaving is the vehicle's own leave button.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class VehicleDoor : public Component {
public:
    ObjectRef button;              // the get-in button, shown while the hero is within reach
    ObjectRef vehicle;             // the drivable vehicle put in the dummy's place
    std::vector<ObjectRef> show;   // activated on getting in (the vehicle's controls, camera marker, leave button)
    std::vector<ObjectRef> hide;   // deactivated on getting in (the hero, his on-foot buttons and joystick)
    float reach = 5;               // metres from the dummy within which the hero may get in

    void onFrame() override;
    void onDisable() override;
    void GetIn();  // bound to the get-in button
};

}  // namespace hc
