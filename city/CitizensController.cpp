#include "city/CitizensController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<CitizensController> registration("CitizensController", [](ClassBuilder<CitizensController>& c) {
    c.flag("citizenslife", &CitizensController::citizenslife);
});

}  // namespace
}  // namespace hc
