/*
 * Watches what lies beneath a car and, over a parking place, fixes the car to that place. Each
 * frame casts a ray, drops hits on the car itself and looks at the first remaining object.
 * `status` ends the work: once set, later frames return before casting.
 */
#include "city/Detection.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsBody.h"

namespace hc {

namespace {

// The nearest hit along the ray that is not on `self` or below it.
std::optional<RayHit> firstOther(const SceneObject& self, const std::vector<RayHit>& hits) {
    // Taking the first match as the nearest relies on the hits being ordered by distance. Hits
    // whose object is gone are skipped as well.
    for (const RayHit& h : hits) {
        const SceneObject* o = h.object.get();
        if (o && o != &self && !o->isDescendantOf(self)) {
            RayHit kept = h;
            kept.collider = nullptr;  // kept across frames: only the object handle stays valid
            return kept;
        }
    }
    return std::nullopt;
}

}  // namespace

void Detection::onFrame() {
    if (status) return;  // parking happens once
    SceneObject& car = object();
    // The ray follows the car's own down axis, so a tilted car looks along a slanted line rather
    // than straight down.
    hit = firstOther(car, scene().physics().raycastAll(car.position(), -car.up(), kRayLength));
    if (!hit) return;
    const SceneObject* ground = hit->object.get();
    // Only the first foreign object counts: anything lying between the car and the parking
    // collider prevents parking.
    if (!ground || ground->name() != "Parking") return;
    const SceneObject* place = parkingRef.get();
    if (!place) {
        debugLog("Detection on \"" + car.path() +
                 "\": parkingRef is not set (fix: point it at the parking place's reference object)");
        // `status` is still false here, so the next frame tries again.
        return;
    }
    // Physics has to let go of the car before it is placed, or it could go on moving it
    // afterwards.
    if (auto* body = car.get<PhysicsBody>()) body->setKinematic(true);
    const Vec3 at = place->position();
    // A car at (3, 0.5, 7) with its place at (10, 0, 20) ends up at (10, 0.5, 20).
    car.setPosition(Vec3(at.x, car.position().y, at.z));
    car.setRotation(place->rotation());
    status = true;
    if (SceneObject* shown = parking.get()) shown->setActive(true);
}

namespace {

void check(const Detection& d, std::vector<ContentError>& out) {}

}  // namespace

static const Registration<Detection> registration("Detection", [](ClassBuilder<Detection>& c) {
    c.check(&check);
    c.field("parkingRef", &Detection::parkingRef,
            required("the parking place's reference object (where and which way a parked car stands)"));
    c.field("parking", &Detection::parking, required("the object activated once the car is parked"));
    c.field("status", &Detection::status);
});

}  // namespace hc
