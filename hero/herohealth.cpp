#include "hero/herohealth.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<herohealth> registration("herohealth", [](ClassBuilder<herohealth>& c) {
    c.flag("lifeEnd", &herohealth::lifeEnd);
});

}  // namespace
}  // namespace hc
