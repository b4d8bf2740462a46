#pragma once
// The scene's way into a vehicle, written as content: a parked dummy shows its
// get-in button while the hero stands within reach, and the button swaps the
// dummy for the drivable vehicle at the dummy's place, shows the vehicle's
// controls and hides the hero and his on-foot controls (the lists `show` and
// `hide`). Leaving is the vehicle's own leave button; the on-foot buttons
// it hid come back with the hero (OnFootButtons on the "mybtns" panel), and
// the dummy, shown again when he gets out, stands where he left the vehicle.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class VehicleDoor : public Component {
public:
    ObjectRef button;             // the get-in button, shown while the hero is within reach
    ObjectRef vehicle;            // the drivable vehicle put in the dummy's place
    std::vector<ObjectRef> show;  // activated on getting in (the vehicle's controls, camera marker, leave button)
    std::vector<ObjectRef> hide;  // deactivated on getting in (the hero, his on-foot buttons and joystick)
    float reach = 5;              // metres from the dummy within which the hero may get in

    void onFrame() override;
    void onEnable() override;
    void onDisable() override;
    void GetIn();  // bound to the get-in button

private:
    bool inside_ = false;  // the hero got in through this door and has not yet been seen out
};

}  // namespace hc
