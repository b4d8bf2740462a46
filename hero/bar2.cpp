/*
 * Turns the playerHealth flag into lost health, with the bar's own x scale as the only record of
 * what is left. onStart clears the flag and refills the bar, onFrame drains and tests it, and
 * lvlfailed ends the mission.
 */
#include "hero/bar2.h"

#include "flow/MissionOutcome.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

void bar2::onStart() {
    playerHealth = false;
    object().setLocalScale({kFullWidth, 1, 0.005145343f});
}

void bar2::onFrame() {
    Vec3 scale = object().localScale();
    if (playerHealth) {
        // A full bar lasts about 2440 drained frames (0.73191 / 0.0003), roughly 41 s at 60 frames
        // per second.
        scale.x -= kDrainPerFrame;
        object().setLocalScale(scale);
    }
    // The last step can carry the scale slightly past zero, so the test is <= and not ==.
    if (scale.x <= 0) {
        playerHealth = false;
        startOnce("lvlfailed");
    }
}

Sequence bar2::lvlfailed() {
    co_await wait(0.1f);
    MissionOutcome::failure().open(*this);
}

namespace {

void checkBar(const bar2& b, std::vector<ContentError>& out) {
    const SceneObject* camera = checks::findTagged(b, "MainCamera");
    if (!camera || !camera->getByName("GameDialogs"))
        checks::problem(b, out, "",
                        "no GameDialogs on an object tagged \"MainCamera\" (the failure dialog of an empty bar)",
                        "add the outcome dialogs to the main camera object");
}

const Registration<bar2> registration("bar2", [](ClassBuilder<bar2>& c) {
    c.sequence("lvlfailed", &bar2::lvlfailed);
    c.flag("playerHealth", &bar2::playerHealth);
    c.check(&checkBar);
});

}  // namespace
}  // namespace hc
