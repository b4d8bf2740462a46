#include "missions/lvlStartlvl2.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<lvlStartlvl2> registration("lvlStartlvl2", [](ClassBuilder<lvlStartlvl2>& c) {
    c.flag("cameramove", &lvlStartlvl2::cameramove);
    c.flag("particles", &lvlStartlvl2::particles);
});

}  // namespace
}  // namespace hc
