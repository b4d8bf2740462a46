/*
 * Turns a press on a named scene object into a scene load, keeping no state of its own between
 * frames.
 */
#include "flow/lvlslct0.h"

#include "flow/BuildList.h"
#include "flow/PointerRay.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hc {

void lvlslct0::onFrame() {
    if (!pointerWentDown()) return;
    const auto hit = pointerRayHit();
    if (!hit) return;
    // The hit may yield no object, so the pointer is tested before its name is read.
    SceneObject* o = hit->object.get();
    if (!o) return;
    debugLog(o->name());
    if (o->name() == "story1") world().loadScene(buildlist::kLevelSelection);
    else if (o->name() == "story2")
        world().loadScene(buildlist::kStory2);
    else if (o->name() == "story3")
        world().loadScene(buildlist::kStory3);
}

static const Registration<lvlslct0> registration("lvlslct0", nullptr);

}  // namespace hc
