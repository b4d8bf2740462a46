/*
 * Runs the card and the timer start as one timed routine, beside a pointer test made every frame.
 * The pause button and the timer are looked up by tag only after the wait, so they need not exist
 * when the component starts.
 */
#include "missions/LevelStart.h"

#include "flow/PointerRay.h"
#include "flow/TimeController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Camera.h"

namespace hc {

void LevelStart::onStart() {
    if (SceneObject* card = MD.get()) card->setActive(true);
    startSequence(ShowCard(), "ShowCard");
}

Sequence LevelStart::ShowCard() {
    co_await wait(3);
    // The card is resolved again here because it may have gone while the routine waited.
    if (SceneObject* card = MD.get()) card->setActive(false);
    // With no object tagged "pause", or no box on it, this step is skipped and the timer still
    // starts.
    if (SceneObject* pauseButton = scene().findWithTag("pause"))
        if (BoxCollider* box = pauseButton->get<BoxCollider>()) box->setEnabled(true);
    SceneObject* main = scene().findWithTag("MainCamera");
    if (TimeController* timer = main ? main->get<TimeController>() : nullptr) timer->setEnabled(true);
    else
        debugLog("LevelStart: no TimeController on the object tagged \"MainCamera\" to start the level timer");
}

void LevelStart::onFrame() {
    if (!pointerWentDown()) return;
    const Camera* camera = cam.get();
    if (!camera) return;
    // The card's click area LSB is hit-tested; a hit starts nothing.
    (void)pointerRayHit(camera);
}

namespace {
const Registration<LevelStart> registration("LevelStart", [](ClassBuilder<LevelStart>& c) {
    c.field("MD", &LevelStart::MD);
    c.field("cam", &LevelStart::cam);
    c.field("LSB", &LevelStart::LSB);
    c.sequence("ShowCard", &LevelStart::ShowCard);
});
}  // namespace

}  // namespace hc
