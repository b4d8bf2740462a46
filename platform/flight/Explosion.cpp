/*
 * Starts its effects once and books its own removal with the World, then sets its scale from its
 * age on each frame.
 */
#include "platform/flight/Explosion.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/services/Audio.h"
#include "platform/ui/Particles.h"

namespace hc {

void Explosion::onStart() {
    startScale_ = object().localScale();
    if (Particles* p = get<Particles>()) p->play();
    if (!Sound.empty()) world().service<Audio>().playAtPoint(Sound.name, object().position());
    world().destroy(&object(), LifeTime);
}

void Explosion::onFrame() {
    age_ += world().time().deltaTime;
    // Worked out from the starting scale, so growth is linear and does not compound: Grow 2 at age
    // 1.5 gives 4 times the size.
    if (Grow != 0) object().setLocalScale(startScale_ * (1 + Grow * age_));
}

static const Registration<Explosion> registration("Explosion", [](ClassBuilder<Explosion>& c) {
    c.field("LifeTime", &Explosion::LifeTime);
    c.field("Grow", &Explosion::Grow);
    c.field("Sound", &Explosion::Sound);
});

}  // namespace hc
