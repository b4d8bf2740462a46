/*
 * Polls each frame for who is steered and rewrites the follow camera only when that changes. The
 * on-foot view is saved on the way into a vehicle and put back on the way out.
 */
#include "vehicles/VehicleView.h"

#include "hero/SmoothFollow.h"
#include "platform/core/ClassRegistry.h"

namespace hc {

void VehicleView::onStart() {
    // Starting from the hero means a scene that opens with a vehicle active counts as a change on
    // the first frame.
    steered_ = hero;
    heroTarget_ = hero;
    if (const SmoothFollow* follow = object().get<SmoothFollow>()) {
        heroDistance_ = follow->distance;
        heroHeight_ = follow->height;
        if (follow->target.get()) heroTarget_ = follow->target;
    }
}

void VehicleView::onFrame() {
    SmoothFollow* follow = object().get<SmoothFollow>();
    if (!follow) return;
    ObjectRef now;
    if (const SceneObject* h = hero.get(); h && h->activeInHierarchy()) {
        now = hero;
    } else {
        // The hero wins over the vehicles; among several active vehicles the first in the list is
        // taken.
        for (const ObjectRef& v : vehicles)
            if (const SceneObject* o = v.get(); o && o->activeInHierarchy()) {
                now = v;
                break;
            }
    }
    // With nobody active, the camera keeps its last target.
    if (!now.get() || now == steered_) return;
    const bool onFoot = now == hero;
    // Skipped when going from one vehicle to another, which would otherwise save the vehicle's
    // view as the on-foot one.
    if (steered_ == hero && follow->target.get()) {
        // Leaving his feet: the on-foot view as the mission last set it.
        heroTarget_ = follow->target;
        heroDistance_ = follow->distance;
        heroHeight_ = follow->height;
    }
    steered_ = now;
    follow->target = onFoot ? heroTarget_ : now;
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
