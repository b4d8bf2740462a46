#include "enemies/DetectEnemyNum.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<DetectEnemyNum> registration("DetectEnemyNum", [](ClassBuilder<DetectEnemyNum>& c) {
    c.flag("enemyTag", &DetectEnemyNum::enemyTag);
    c.flag("anicontroller", &DetectEnemyNum::anicontroller);
});

}  // namespace
}  // namespace hc
