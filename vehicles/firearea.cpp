#include "vehicles/firearea.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<firearea> registration("firearea", [](ClassBuilder<firearea>& c) {
    c.flag("counter", &firearea::counter);
});

}  // namespace
}  // namespace hc
