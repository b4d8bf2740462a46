#include "enemies/enemyDetector.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<enemyDetector> registration("enemyDetector", [](ClassBuilder<enemyDetector>& c) {
    c.flag("canPunch", &enemyDetector::canPunch);
    c.flag("enemyCanAct", &enemyDetector::enemyCanAct);
    c.flag("enemyLifeCount", &enemyDetector::enemyLifeCount);
});

}  // namespace
}  // namespace hc
