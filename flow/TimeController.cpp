#include "flow/TimeController.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "flow/MissionOutcome.h"
#include "flow/SceneTraits.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hc {

namespace {

// The whole seconds of `t`, truncated toward zero, as text: exact for every
// float, however large (an int would overflow past about 2.1e9 seconds).
std::string wholeSeconds(float t) {
    if (std::isnan(t)) return "0";
    if (std::isinf(t)) return t > 0 ? "inf" : "-inf";
    const double whole = std::trunc(static_cast<double>(t));
    if (std::fabs(whole) < 9e18) return std::to_string(static_cast<long long>(whole));
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", whole);
    return text;
}

}  // namespace

void TimeController::onStart() {
    limit_ = SceneTraits::of(world()).timeLimit();
    timeToCompleteLevel = static_cast<float>(limit_);
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::onFrame() {
    if (timeToCompleteLevel < 0 && !isTimeOver) {
        MissionOutcome::timeUp().open(*this);
        isTimeOver = true;
    }
    if (Label* label = timeTM.get()) {
        label->text = wholeSeconds(timeToCompleteLevel) + ":" + std::to_string(limit_);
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
