/*
 * Moves the object toward its target in steps scaled by frame time.
 */
#include "props/enem.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/World.h"

namespace hc {

void enem::onFrame() {
    const SceneObject* target = Target.get();
    if (!target) return;
    SceneObject& self = object();
    // The frame time makes the pace independent of frame rate: a 0.02 s frame allows 0.02 units.
    self.setPosition(moveTowards(self.position(), target->position(), kSpeed * world().time().deltaTime));
}

namespace {

const Registration<enem> registration("enem", [](ClassBuilder<enem>& c) {
    c.field("Target", &enem::Target, required("where the prop drifts to"));
});

}  // namespace
}  // namespace hc
