#include "hero/HeroController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<HeroController> registration("HeroController", [](ClassBuilder<HeroController>& c) {
    c.flag("aniControl", &HeroController::aniControl);
    c.flag("isFlying", &HeroController::isFlying);
    c.flag("KilledEnemyCount", &HeroController::KilledEnemyCount);
    c.flag("carcount", &HeroController::carcount);
    c.flag("vehicletaken", &HeroController::vehicletaken);
    c.flag("ispointing", &HeroController::ispointing);
    c.flag("camchangecount", &HeroController::camchangecount);
});

}  // namespace
}  // namespace hc
