#pragma once
// The drivable tank's leave button (its joysticks drive it): the parked tank
// takes its place and the hero is back on foot.
#include "platform/core/Component.h"

namespace hc {

class TankController : public Component {
public:
    ObjectRef player;           // the hero
    ObjectRef tankdummy;        // the parked tank shown after the hero gets out
    ObjectRef tank;             // the drivable tank
    ObjectRef peronbtn;         // the leave-tank button (bound to PersonBtnTank)
    ObjectRef tankjoysticks;    // the tank's joysticks
    ObjectRef personjoysticks;  // the hero's on-foot joysticks

    void PersonBtnTank();  // bound to the leave-tank button
};

}  // namespace hc
