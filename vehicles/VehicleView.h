#pragma once
// Keeps the follow camera on whoever the player steers: when the hero gets
// into one of the vehicles (he goes inactive, the vehicle active) the follow
// camera's target becomes that vehicle, at the vehicle view's distance and
// height; when he is back on foot it returns to what it followed on foot (the
// hero or the pivot on him), at the distance and height it had then. It acts
// only on those changes, so the views the mission requests in between are
// left alone.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class VehicleView : public Component {
public:
    ObjectRef hero;                   // the hero
    std::vector<ObjectRef> vehicles;  // the drivable vehicles of the scene
    float distance = 9;               // follow distance behind a vehicle
    float height = 4;                 // follow height above a vehicle

    void onStart() override;
    void onFrame() override;

private:
    ObjectRef steered_;     // who was steered last frame (the hero or a vehicle)
    ObjectRef heroTarget_;  // what the follow camera followed while he was on foot
    float heroDistance_ = 0, heroHeight_ = 0;
};

}  // namespace hc
