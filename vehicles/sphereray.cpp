#include "vehicles/sphereray.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<sphereray> registration("sphereray", [](ClassBuilder<sphereray>& c) {
    c.flag("chunksstop", &sphereray::chunksstop);
    c.flag("enemy1", &sphereray::enemy1);
    c.flag("enemy2", &sphereray::enemy2);
    c.flag("enemy3", &sphereray::enemy3);
    c.flag("enemy4", &sphereray::enemy4);
    c.flag("countertank2", &sphereray::countertank2);
    c.flag("countertank3", &sphereray::countertank3);
    c.flag("countertank4", &sphereray::countertank4);
    c.flag("countertank5", &sphereray::countertank5);
    c.flag("countertank6", &sphereray::countertank6);
});

}  // namespace
}  // namespace hc
