#include "flow/TimeController.h"

#include <string>

#include "flow/GameDialogs.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hc {

int TimeController::limitFor(int index) {
    if (index < 0 || index >= static_cast<int>(timeToCompleteLevels.size())) {
        debugLog("TimeController: scene index " + std::to_string(index) + " has no time limit (table covers 0.." +
                 std::to_string(timeToCompleteLevels.size() - 1) + "): using 0");
        return 0;
    }
    return timeToCompleteLevels[static_cast<std::size_t>(index)];
}

void TimeController::onStart() {
    limit_ = limitFor(world().sceneIndex());
    timeToCompleteLevel = static_cast<float>(limit_);
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::onFrame() {
    if (timeToCompleteLevel < 0 && !isTimeOver) {
        SceneObject* camera = scene().findWithTag("MainCamera");
        GameDialogs* dialogs = camera ? camera->get<GameDialogs>() : nullptr;
        if (dialogs) dialogs->Dia_TimesUp();
        else debugLog("TimeController: no GameDialogs on the object tagged \"MainCamera\"; time is up");
        isTimeOver = true;
        world().setTimeScale(0);
    }
    if (Label* label = timeTM.get()) {
        const int whole = static_cast<int>(timeToCompleteLevel);  // truncated toward zero
        label->text = std::to_string(whole) + ":" + std::to_string(limit_);
    }
    // The remaining time runs down with scaled time while the level plays (after
    // the text, so the first frame shows the full limit): a pause (time scale 0)
    // freezes it, and it stops while any dialog is shown so that time-up cannot
    // follow a success or a failure. A limit of 0 means the scene is untimed.
    if (limit_ > 0 && !isGamePaused && !isTimeOver) timeToCompleteLevel -= world().time().deltaTime;
}

static const Registration<TimeController> registration("TimeController", [](ClassBuilder<TimeController>& c) {
    c.field("timeTM", &TimeController::timeTM);
    c.flag("timeToCompleteLevels", &TimeController::timeToCompleteLevels);
    c.flag("timeToCompleteLevel", &TimeController::timeToCompleteLevel);
    c.flag("isTimeOver", &TimeController::isTimeOver);
    c.flag("isGamePaused", &TimeController::isGamePaused);
});

}  // namespace hc
