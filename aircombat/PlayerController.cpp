#include "aircombat/PlayerController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<PlayerController> registration("PlayerController", [](ClassBuilder<PlayerController>& c) {
    c.flag("flight", &PlayerController::flight);
    c.flag("controllerTouch", &PlayerController::controllerTouch);
    c.flag("sliceTouch", &PlayerController::sliceTouch);
    c.flag("SimpleControl", &PlayerController::SimpleControl);
    c.flag("Acceleration", &PlayerController::Acceleration);
    c.flag("directVelBack", &PlayerController::directVelBack);
    c.flag("countlifeAA", &PlayerController::countlifeAA);
    c.flag("countlifeAA1", &PlayerController::countlifeAA1);
    c.flag("countlifeAA2", &PlayerController::countlifeAA2);
    c.flag("countlifeAA3", &PlayerController::countlifeAA3);
    c.flag("countlifeAA4", &PlayerController::countlifeAA4);
    c.flag("countlifeAA5", &PlayerController::countlifeAA5);
    c.flag("countlifeAA6", &PlayerController::countlifeAA6);
    c.flag("countlifeAA7", &PlayerController::countlifeAA7);
    c.flag("countlifeAA8", &PlayerController::countlifeAA8);
    c.flag("countlifeAA9", &PlayerController::countlifeAA9);
    c.flag("countlifeAA10", &PlayerController::countlifeAA10);
    c.flag("countlifeAA11", &PlayerController::countlifeAA11);
    c.flag("countlifeAA12", &PlayerController::countlifeAA12);
    c.flag("countlifeAA13", &PlayerController::countlifeAA13);
    c.flag("countlifeAA14", &PlayerController::countlifeAA14);
});

}  // namespace
}  // namespace hc
