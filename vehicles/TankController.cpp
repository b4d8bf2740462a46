/*
 * Puts the hero back on foot when the leave button calls PersonBtnTank: the parked dummy appears
 * at this object's position and vehicles::leaveVehicle does the swap. The rest registers the
 * content fields and checks that they are set.
 */
#include "vehicles/TankController.h"

#include "city/CharterScript.h"
#include "platform/core/ClassRegistry.h"
#include "vehicles/VehicleScene.h"

namespace hc {

void TankController::PersonBtnTank() {
    SceneObject* dummy = tankdummy.get();
    // The dummy's CharterScript is switched off before leaveVehicle activates the dummy, so it is
    // already disabled when the dummy appears.
    if (dummy)
        if (CharterScript* walker = dummy->get<CharterScript>()) walker->setEnabled(false);
    // This object supplies the position, while tank is what gets hidden, last of all. As
    // dummyTakesRotation stays false, the dummy keeps its own rotation.
    vehicles::leaveVehicle(*this, &object(),
                           {.dummy = dummy,
                            .hero = player.get(),
                            .buttons = {0, 1, 2, 3},
                            .controls = {&peronbtn, &tankjoysticks},
                            .onFoot = &personjoysticks,
                            .after = {&tank}});
}

namespace {

void check(const TankController& c, std::vector<ContentError>& out) {
    const auto require = [&](const char* field, const SceneObject* target, const char* what) {
        vehicles::requireSet(c, out, field, target, what);
    };
    require("player", c.player.get(), "the hero");
    require("tankdummy", c.tankdummy.get(), "the parked tank");
    require("tank", c.tank.get(), "the drivable tank");
    require("peronbtn", c.peronbtn.get(), "the leave-tank button");
    require("tankjoysticks", c.tankjoysticks.get(), "the tank's joysticks");
    require("personjoysticks", c.personjoysticks.get(), "the hero's on-foot joysticks");
    // The exit point is looked up on this component's own object, as leaveVehicle does.
    vehicles::requireExitPoint(c, out, "tank");
}

const Registration<TankController> registration("TankController", [](ClassBuilder<TankController>& c) {
    c.field("player", &TankController::player);
    c.field("tankdummy", &TankController::tankdummy);
    c.field("tank", &TankController::tank);
    c.field("peronbtn", &TankController::peronbtn);
    c.field("tankjoysticks", &TankController::tankjoysticks);
    c.field("personjoysticks", &TankController::personjoysticks);
    c.op("PersonBtnTank", &TankController::PersonBtnTank);
    c.check(&check);
});

}  // namespace
}  // namespace hc
