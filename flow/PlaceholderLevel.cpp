/*
 * Starts the level timer at scene start by finding it on the tagged camera object.
 */
#include "flow/PlaceholderLevel.h"

#include "flow/TimeController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hc {

void PlaceholderLevel::onStart() {
    SceneObject* camera = scene().findWithTag("MainCamera");
    TimeController* timer = camera ? camera->get<TimeController>() : nullptr;
    // Covers both a missing camera object and one without a timer; the scene then runs on without
    // enabling one.
    if (!timer) {
        debugLog("PlaceholderLevel: no TimeController on the object tagged \"MainCamera\" (include OutcomeDialogs)");
        return;
    }
    timer->setEnabled(true);
}

static const Registration<PlaceholderLevel> registration("PlaceholderLevel", nullptr);

}  // namespace hc
