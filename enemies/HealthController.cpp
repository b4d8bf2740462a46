/*
 * Registers HealthController by name and exposes its shared lifecounter as a flag under that name.
 */
#include "enemies/HealthController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<HealthController> registration("HealthController", [](ClassBuilder<HealthController>& c) {
    c.flag("lifecounter", &HealthController::lifecounter);
});

}  // namespace
}  // namespace hc
