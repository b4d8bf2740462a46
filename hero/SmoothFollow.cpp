#include "hero/SmoothFollow.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<SmoothFollow> registration("SmoothFollow", [](ClassBuilder<SmoothFollow>& c) {
    c.flag("changecam1", &SmoothFollow::changecam1);
    c.flag("changecam2", &SmoothFollow::changecam2);
    c.flag("changecam3", &SmoothFollow::changecam3);
    c.flag("changecam4", &SmoothFollow::changecam4);
    c.flag("changecam5", &SmoothFollow::changecam5);
});

}  // namespace
}  // namespace hc
