#include "missions/levlstart.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<levlstart> registration("levlstart", [](ClassBuilder<levlstart>& c) {
    c.flag("cameramove", &levlstart::cameramove);
});

}  // namespace
}  // namespace hc
