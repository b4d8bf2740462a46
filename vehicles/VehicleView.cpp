/*
 * Picks the active subject each frame and rewrites the SmoothFollow on the same object only when
 * that subject differs from the remembered one. The follower's own distance and height, read at
 * start, become the on-foot view.
 */
#include "vehicles/VehicleView.h"

#include "hero/SmoothFollow.h"
#include "platform/core/ClassRegistry.h"

namespace hc {

void VehicleView::onStart() {
    steered_ = hero;
    if (const SmoothFollow* follow = object().get<SmoothFollow>()) {
        heroDistance_ = follow->distance;
        heroHeight_ = follow->height;
    }
}

void VehicleView::onFrame() {
    SmoothFollow* follow = object().get<SmoothFollow>();
    if (!follow) return;
    ObjectRef now;
    if (const SceneObject* h = hero.get(); h && h->activeInHierarchy()) {
        now = hero;
    } else {
        // The hero has priority; with several vehicles active, the first in list order wins.
        for (const ObjectRef& v : vehicles)
            if (const SceneObject* o = v.get(); o && o->activeInHierarchy()) {
                now = v;
                break;
            }
    }
    // With nobody active the last subject stays remembered, so its return counts as no change.
    if (!now.get() || now == steered_) return;
    steered_ = now;
    follow->target = now;
    const bool onFoot = now == hero;
    follow->distance = onFoot ? heroDistance_ : distance;
    follow->height = onFoot ? heroHeight_ : height;
}

static const Registration<VehicleView> registration("VehicleView", [](ClassBuilder<VehicleView>& c) {
    c.field("hero", &VehicleView::hero);
    c.field("vehicles", &VehicleView::vehicles);
    c.field("distance", &VehicleView::distance);
    c.field("height", &VehicleView::height);
});

}  // namespace hc
