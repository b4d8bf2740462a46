#include "vehicles/fireController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<fireController> registration("fireController", [](ClassBuilder<fireController>& c) {
    c.flag("isBulletFired", &fireController::isBulletFired);
});

}  // namespace
}  // namespace hc
