/*
 * Lets a button open a scene by its build index, given as the button's argument. An index the
 * catalogue does not know is logged with the object's path, and the current scene stays.
 */
#include "flow/SceneLink.h"

#include <string>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hc {

void SceneLink::Open(int index) {
    if (!world().catalogue().byIndex(index)) {
        debugLog("SceneLink: no scene at index " + std::to_string(index) + " on \"" + object().path() +
                 "\": check the button's argument");
        return;
    }
    world().loadScene(index);
}

static const Registration<SceneLink> registration("SceneLink",
                                                  [](ClassBuilder<SceneLink>& c) { c.op("Open", &SceneLink::Open); });

}  // namespace hc
