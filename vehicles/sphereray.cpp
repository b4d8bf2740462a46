/*
 * Probes ahead and behind each frame and latches the first stopping hit in the static chunksstop.
 * Each ray passes through two filters: firstSolid drops trigger volumes, then stopper rejects
 * ground and "extra" objects. The forward ray is handled first, so it takes the latch when both
 * rays hit in one frame.
 */
#include "vehicles/sphereray.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace hc {

namespace {

// A hit that stops the shell: anything but ground and objects tagged "extra".
SceneObject* stopper(const std::optional<RayHit>& h) {
    SceneObject* o = h ? h->object.get() : nullptr;
    if (!o || o->compareTag("ground") || o->compareTag("extra")) return nullptr;
    return o;
}

// The nearest solid hit along a ray: trigger volumes (a shot's impact flash,
// a car's queueing shell, a marker) are flown through, as they stop nothing.
std::optional<RayHit> firstSolid(const PhysicsScene& physics, const Vec3& origin, const Vec3& direction) {
    // Returning at the first solid entry gives the nearest one only if raycastAll lists hits from
    // near to far.
    for (const RayHit& h : physics.raycastAll(origin, direction, sphereray::kReach)) {
        const auto* collider = dynamic_cast<const Collider*>(h.collider);
        // A hit whose collider is not a Collider fails the cast and counts as solid.
        if (collider && collider->isTrigger) continue;
        return h;
    }
    return std::nullopt;
}

}  // namespace

void sphereray::onStart() {
    // The latch is static, so each shell that starts releases it for all shells.
    chunksstop = false;
    enemy1 = enemy2 = enemy3 = enemy4 = 0;
    countertank2 = countertank3 = countertank4 = countertank5 = countertank6 = 0;
}

void sphereray::onFrame() {
    const SceneObject& self = object();
    const PhysicsScene& physics = scene().physics();
    // The member keeps the result before stopper judges it, so it can hold a ground hit while
    // chunksstop stays down.
    hit = firstSolid(physics, self.position() + frontoffSets, self.forward());
    if (SceneObject* target = stopper(hit); target && !chunksstop) {
        chunksstop = true;
        // Sits inside the latch, so only the hit that raised it can start smoke. Child 0 of the
        // tank must be its smoke object.
        if (target->compareTag("tank"))
            if (SceneObject* puff = target->child(0)) {
                puff->setActive(true);
                smoke = puff->ref();
            }
    }
    backhit = firstSolid(physics, self.position() + backoffSets, -self.forward());
    // A hit from behind only raises the latch; a tank struck this way gets no smoke.
    if (stopper(backhit) && !chunksstop) chunksstop = true;
}

static const Registration<sphereray> registration("sphereray", [](ClassBuilder<sphereray>& c) {
    c.field("frontoffSets", &sphereray::frontoffSets);
    c.field("backoffSets", &sphereray::backoffSets);
    c.field("smoke", &sphereray::smoke);
    c.flag("chunksstop", &sphereray::chunksstop);
    c.flag("enemy1", &sphereray::enemy1);
    c.flag("enemy2", &sphereray::enemy2);
    c.flag("enemy3", &sphereray::enemy3);
    c.flag("enemy4", &sphereray::enemy4);
    c.flag("countertank2", &sphereray::countertank2);
    c.flag("countertank3", &sphereray::countertank3);
    c.flag("countertank4", &sphereray::countertank4);
    c.flag("countertank5", &sphereray::countertank5);
    c.flag("countertank6", &sphereray::countertank6);
});

}  // namespace hc
