#include "hero/HeroAttackController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<HeroAttackController> registration("HeroAttackController", [](ClassBuilder<HeroAttackController>& c) {
    c.flag("EnemyCounter1", &HeroAttackController::EnemyCounter1);
});

}  // namespace
}  // namespace hc
