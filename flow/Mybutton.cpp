/*
 * Tests whether the pointer ray lands on a given object, and publishes the last instance started
 * as a shared handle.
 */
#include "flow/Mybutton.h"

#include "flow/PointerRay.h"
#include "platform/core/ClassRegistry.h"

namespace hc {

void Mybutton::onStart() { mybutton = Ref<Mybutton>(this); }

bool Mybutton::HitChecker(const SceneObject* button) const { return HitChecker(button, nullptr); }

bool Mybutton::HitChecker(const SceneObject* button, const Camera* camera) const {
    // Refused early, since a hit whose object is gone would otherwise compare equal to null.
    if (!button) return false;
    const auto hit = pointerRayHit(camera);
    return hit && hit->object.get() == button;
}

static const Registration<Mybutton> registration("Mybutton", [](ClassBuilder<Mybutton>& c) {
    c.flag("mybutton", &Mybutton::mybutton);
});

}  // namespace hc
