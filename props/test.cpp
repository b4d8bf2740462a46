/*
 * Casts a ray each frame, keeps the first hit that is not part of its own object, and logs that
 * object's name.
 */
#include "props/test.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hc {

void test::onFrame() {
    SceneObject& self = object();
    // Cleared first, so a frame that hits nothing does not keep the previous frame's result.
    hit.reset();
    // Its own colliders are not what it looks at.
    for (RayHit& h : scene().physics().raycastAll(self.position() + frontoffSets, self.forward(), kLength)) {
        const SceneObject* o = h.object.get();
        if (o && o != &self && !o->isDescendantOf(self)) {
            // The moved-from entry is not read again, as the loop ends here.
            hit = std::move(h);
            break;
        }
    }
    if (hit)
        if (const SceneObject* o = hit->object.get()) debugLog(o->name());
}

namespace {

const Registration<test> registration("test",
                                      [](ClassBuilder<test>& c) { c.field("frontoffSets", &test::frontoffSets); });

}  // namespace
}  // namespace hc
