#include "enemies/PlayerDetector.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<PlayerDetector> registration("PlayerDetector", [](ClassBuilder<PlayerDetector>& c) {
    c.flag("distance", &PlayerDetector::distance);
});

}  // namespace
}  // namespace hc
