/*
 * Takes the hero out of the tank: PersonBtnTank switches off the CharterScript on the parked tank,
 * then hands the swap to the shared leaveVehicle routine.
 */
#include "vehicles/TankController.h"

#include "city/CharterScript.h"
#include "platform/core/ClassRegistry.h"
#include "vehicles/VehicleScene.h"

namespace hc {

void TankController::PersonBtnTank() {
    SceneObject* dummy = tankdummy.get();
    // A parked tank that is not set, or has no CharterScript, is passed over here, and the leave
    // routine still runs with dummy as it is, null included.
    if (dummy)
        if (CharterScript* walker = dummy->get<CharterScript>()) walker->setEnabled(false);
    // Called directly, with no wait before it as the helicopter has. The vehicle being left is
    // this component's own object, while the tank field is passed separately in the after list.
    vehicles::leaveVehicle(*this, &object(),
                           {.dummy = dummy,
                            .hero = player.get(),
                            .buttons = {0, 1, 2, 3},
                            .controls = {&peronbtn, &tankjoysticks},
                            .onFoot = &personjoysticks,
                            .after = {&tank}});
}

namespace {

void check(const TankController& c, std::vector<ContentError>& out) { vehicles::requireExitPoint(c, out, "tank"); }

const Registration<TankController> registration("TankController", [](ClassBuilder<TankController>& c) {
    c.field("player", &TankController::player, required("the hero"));
    c.field("tankdummy", &TankController::tankdummy, required("the parked tank"));
    c.field("tank", &TankController::tank, required("the drivable tank"));
    c.field("peronbtn", &TankController::peronbtn, required("the leave-tank button"));
    c.field("tankjoysticks", &TankController::tankjoysticks, required("the tank's joysticks"));
    c.field("personjoysticks", &TankController::personjoysticks, required("the hero's on-foot joysticks"));
    c.op("PersonBtnTank", &TankController::PersonBtnTank);
    c.check(&check);
});

}  // namespace
}  // namespace hc
