#include "city/TrafficController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<TrafficController> registration("TrafficController", [](ClassBuilder<TrafficController>& c) {
    c.flag("trafficlife", &TrafficController::trafficlife);
});

}  // namespace
}  // namespace hc
