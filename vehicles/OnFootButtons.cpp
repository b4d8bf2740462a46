#include "vehicles/OnFootButtons.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"

namespace hc {

void OnFootButtons::holdBack(const std::vector<ObjectRef>& hidden) {
    held_.insert(held_.end(), hidden.begin(), hidden.end());
}

void OnFootButtons::onFrame() {
    if (held_.empty()) return;
    const bool onFoot = scene().findWithTag("Player") != nullptr;
    // While he is inside they stay hidden, whatever showed them (a resume from
    // the pause dialog shows Punch and Kick); once he is out they come back.
    for (const ObjectRef& o : held_) setShown(o, onFoot);
    if (onFoot) held_.clear();
}

namespace {

const Registration<OnFootButtons> registration("OnFootButtons", [](ClassBuilder<OnFootButtons>&) {});

}  // namespace
}  // namespace hc
