#include "vehicles/OnFootButtons.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"

namespace hc {

void OnFootButtons::holdBack(const std::vector<ObjectRef>& hidden) {
    held_.insert(held_.end(), hidden.begin(), hidden.end());
}

void OnFootButtons::onFrame() {
    if (held_.empty() || !scene().findWithTag("Player")) return;
    for (const ObjectRef& o : held_) setShown(o, true);
    held_.clear();
}

namespace {

const Registration<OnFootButtons> registration("OnFootButtons", [](ClassBuilder<OnFootButtons>&) {});

}  // namespace
}  // namespace hc
