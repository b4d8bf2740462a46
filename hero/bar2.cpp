#include "hero/bar2.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<bar2> registration("bar2", [](ClassBuilder<bar2>& c) {
    c.flag("playerHealth", &bar2::playerHealth);
});

}  // namespace
}  // namespace hc
