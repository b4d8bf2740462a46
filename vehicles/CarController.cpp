#include "vehicles/CarController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<CarController> registration("CarController", [](ClassBuilder<CarController>& c) {
    c.flag("destinationcount", &CarController::destinationcount);
});

}  // namespace
}  // namespace hc
