/*
 * Runs a timed exit for a scripted extra as one sequence: wait, remove the object, cue the camera,
 * hand over the controls. The sequence starts with the component and needs no per-frame code.
 */
#include "city/pizaboywalk.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

void pizaboywalk::onStart() { startSequence(Leave(), "Leave"); }

Sequence pizaboywalk::Leave() {
    co_await wait(kStaySeconds);
    // The removal happens at the end of the frame; the rest of this step still runs.
    world().destroy(&object());
    // Camera cue and controls are independent: if no camera is found, that is logged and the
    // controls are still activated.
    if (SceneObject* camera = scene().findWithTag("MainCamera")) camera->sendMessageUpwards("SetTar2");
    else
        debugLog("pizaboywalk on \"" + object().path() +
                 "\": no active object tagged \"MainCamera\" for the cue \"SetTar2\"");
    // The object is already marked for removal, so this must stay in the same step, with no
    // further wait before it.
    if (SceneObject* controls = gamecontrols.get()) controls->setActive(true);
    else
        debugLog("pizaboywalk on \"" + object().path() +
                 "\": gamecontrols is not set (fix: point it at the game controls)");
}

namespace {

void check(const pizaboywalk& p, std::vector<ContentError>& out) {}

}  // namespace

static const Registration<pizaboywalk> registration("pizaboywalk", [](ClassBuilder<pizaboywalk>& c) {
    c.check(&check);
    c.field("gamecontrols", &pizaboywalk::gamecontrols, required("the game controls shown when the extra leaves"));
    c.sequence("Leave", &pizaboywalk::Leave);
});

}  // namespace hc
