/*
 * Copies the target's x and z onto its own object each frame and keeps its own y; without a target
 * it stays put.
 */
#include "missions/targetflow.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

void targetflow::onFrame() {
    const SceneObject* to = target.get();
    if (!to) return;
    const Vec3 t = to->position();
    object().setPosition(Vec3(t.x, object().position().y, t.z));
}

namespace {
const Registration<targetflow> registration("targetflow", [](ClassBuilder<targetflow>& c) {
    c.field("target", &targetflow::target);
});
}  // namespace

}  // namespace hc
