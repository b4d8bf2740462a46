/*
 * Moves the bullet by game time but ages it by real time, comparing the clock in onFrame with the
 * moment stamped in onStart.
 */
#include "vehicles/Bullet.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace hc {

void Bullet::onStart() { startTime = static_cast<float>(world().time().realtimeSinceStartup); }

void Bullet::onFrame() {
    const World& w = world();
    if (w.time().realtimeSinceStartup - startTime >= kLifeSeconds) {
        world().destroy(&object());
        // An expired bullet is not moved again.
        return;
    }
    object().translate({0, 0, kSpeed * w.time().deltaTime}, Space::Self);
}

static const Registration<Bullet> registration("Bullet", [](ClassBuilder<Bullet>& c) {
    c.field("startTime", &Bullet::startTime);
});

}  // namespace hc
