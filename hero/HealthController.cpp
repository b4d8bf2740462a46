/*
 * Shows the damage counted in the shared lifecounter on seven markers and ends the level when the
 * last is used. The counter is only reset and read here, so the damage has to be added from
 * elsewhere. Each frame compares it with multiples of kStep, and at the seventh step onFrame hides
 * the controls and starts lvlfailed, which plays the death and opens the failure dialog.
 */
#include "hero/HealthController.h"

#include "flow/MissionOutcome.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/World.h"
#include "platform/ui/Renderer.h"

namespace hc {

// The counter is static and would otherwise carry the last level's damage into this one.
void HealthController::onStart() { lifecounter = 0; }

void HealthController::onFrame() {
    const ObjectRef* markers[] = {&life1, &life2, &life3, &life4, &life5, &life6};
    // Marker k turns at 15 * (k + 1), and each one is tested every frame: a jump from 0 to 50
    // turns life1, life2 and life3 (15, 30, 45) at once. Nothing here puts the old material back
    // if the counter falls.
    for (int k = 0; k < 6; ++k)
        if (lifecounter >= kStep * (k + 1))
            if (SceneObject* m = markers[k]->get())
                if (Renderer* look = m->get<Renderer>()) look->material = theNewMaterial;
    if (lifecounter >= kStep * 7) {
        setShown(buttons, false);
        setShown(joystick, false);
        if (SceneObject* m = life7.get())
            if (Renderer* look = m->get<Renderer>()) look->material = theNewMaterial;
        // The condition stays true on the following frames, hence startOnce rather than
        // startSequence.
        startOnce("lvlfailed");
    }
}

Sequence HealthController::lvlfailed() {
    setShown(buttons, false);
    if (SceneObject* hero = superman.get())
        if (ClipPlayer* clips = hero->get<ClipPlayer>()) clips->crossFade("death");
    // Gives the "death" clip 2.2 s on screen before the dialog opens.
    co_await wait(2.2f);
    MissionOutcome::failure().on(&object()).open(*this);
}

namespace {

void checkDisplay(const HealthController& h, std::vector<ContentError>& out) {
    using namespace checks;
    const std::pair<const char*, const ObjectRef*> markers[] = {
        {"life1", &h.life1}, {"life2", &h.life2}, {"life3", &h.life3}, {"life4", &h.life4},
        {"life5", &h.life5}, {"life6", &h.life6}, {"life7", &h.life7}};
    // require hands back the marker only if the field is set, so an unset one gets no second
    // report about its Renderer.
    for (const auto& [field, ref] : markers)
        if (const SceneObject* m = require(h, out, field, *ref, "a life marker"))
            requireComponent(h, out, field, *m, "Renderer", "its material shows the marker used");
    if (!h.object().getByName("GameDialogs"))
        problem(h, out, "", "no GameDialogs beside the display (the failure dialog it opens)",
                "add GameDialogs to " + h.object().path());
}

const Registration<HealthController> registration("HealthController", [](ClassBuilder<HealthController>& c) {
    c.field("life1", &HealthController::life1);
    c.field("life2", &HealthController::life2);
    c.field("life3", &HealthController::life3);
    c.field("life4", &HealthController::life4);
    c.field("life5", &HealthController::life5);
    c.field("life6", &HealthController::life6);
    c.field("life7", &HealthController::life7);
    c.field("buttons", &HealthController::buttons, required("hidden on failure"));
    c.field("joystick", &HealthController::joystick, required("hidden on failure"));
    c.field("superman", &HealthController::superman,
            required("plays \"death\" on failure").carrying("ClipPlayer", "the \"death\" clip"));
    c.field("theNewMaterial", &HealthController::theNewMaterial);
    c.sequence("lvlfailed", &HealthController::lvlfailed);
    c.flag("lifecounter", &HealthController::lifecounter);
    c.check(&checkDisplay);
});

}  // namespace
}  // namespace hc
