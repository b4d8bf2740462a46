/*
 * Fails the mission a short delay after this object touches something tagged "ground", by solid
 * contact or trigger alike.
 */
#include "vehicles/woodcol.h"

#include "flow/MissionOutcome.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Camera.h"

namespace hc {

void woodcol::onStart() {
    SceneObject* main = scene().findWithTag("MainCamera");
    cam = main ? Ref<Camera>(main) : Ref<Camera>();
    b = false;
}

void woodcol::onContactBegin(const Contact& contact) { onTriggerEnter(contact); }

void woodcol::onTriggerEnter(const Contact& contact) {
    // The sequence is started by name, so "anim" must match the name registered below.
    if (const SceneObject* other = contact.other.get(); other && other->compareTag("ground")) startOnce("anim");
}

Sequence woodcol::anim() {
    co_await wait(kDelay);
    MissionOutcome::failure().on(cam.object()).open(*this);
    // Raised only after the failure has been opened, not at the touch.
    b = true;
}

static const Registration<woodcol> registration("woodcol", [](ClassBuilder<woodcol>& c) {
    c.field("cam", &woodcol::cam);
    c.field("b", &woodcol::b);
    c.sequence("anim", &woodcol::anim);
});

}  // namespace hc
