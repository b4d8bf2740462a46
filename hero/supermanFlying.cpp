#include "hero/supermanFlying.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<supermanFlying> registration("supermanFlying", [](ClassBuilder<supermanFlying>& c) {
    c.flag("herofly", &supermanFlying::herofly);
});

}  // namespace
}  // namespace hc
