#include "hero/animationsControl.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<animationsControl> registration("animationsControl", [](ClassBuilder<animationsControl>& c) {
    c.flag("roof", &animationsControl::roof);
    c.flag("B_death", &animationsControl::B_death);
});

}  // namespace
}  // namespace hc
