/*
 * Tests each new pointer press against the object and switches the waterfall on when it was hit;
 * the content check reports a switch that has no collider of its own.
 */
#include "props/asdasdasd.h"

#include "flow/PointerRay.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/physics/Collider.h"

namespace hc {

void asdasdasd::onFrame() {
    if (!pointerWentDown()) return;
    const std::optional<RayHit> hit = pointerRayHit();
    const SceneObject* tapped = hit ? hit->object.get() : nullptr;
    SceneObject& self = object();
    // A hit on a descendant counts as a tap too, so a collider on a child part also works the
    // switch.
    if (!tapped || (tapped != &self && !tapped->isDescendantOf(self))) return;
    // Nothing here deactivates it, so later taps leave it on.
    if (SceneObject* fall = waterfall.get()) fall->setActive(true);
}

namespace {

void checkSwitch(const asdasdasd& s, std::vector<ContentError>& out) {
    using namespace checks;
    const SceneObject& self = s.object();
    if (!self.get<Collider>())
        problem(s, out, "", "no collider on its object: a tap can never reach it",
                "add a collider (a trigger will do) to " + self.path());
}

const Registration<asdasdasd> registration("asdasdasd", [](ClassBuilder<asdasdasd>& c) {
    c.field("waterfall", &asdasdasd::waterfall, required("what a tap switches on"));
    c.field("water", &asdasdasd::water);
    c.check(&checkSwitch);
});

}  // namespace
}  // namespace hc
