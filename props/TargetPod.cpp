#include "props/TargetPod.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"

namespace hc {

void TargetPod::onFrame() {
    const SceneObject* target = arrowTarget.get();
    if (!target) return;
    SceneObject& self = object();
    // Standing on the target there is no way to point.
    if (glm::distance(target->position(), self.position()) > 1e-4f) self.lookAt(target->position());
}

namespace {

const Registration<TargetPod> registration("TargetPod", [](ClassBuilder<TargetPod>& c) {
    c.field("arrowTarget", &TargetPod::arrowTarget, required("what the pointer points at"));
});

}  // namespace
}  // namespace hc
