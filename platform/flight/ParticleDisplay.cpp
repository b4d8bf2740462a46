#include "platform/flight/ParticleDisplay.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/Particles.h"

namespace hc {

void ParticleDisplay::onStart() { onFrame(); }

void ParticleDisplay::onFrame() {
    SceneObject* shape = Shape.get();
    if (!shape) return;
    const Particles* p = get<Particles>();
    const bool playing = p && p->isPlaying();
    if (shape->activeSelf() != playing) shape->setActive(playing);
}

static const Registration<ParticleDisplay> registration("ParticleDisplay", [](ClassBuilder<ParticleDisplay>& c) {
    c.field("Shape", &ParticleDisplay::Shape);
});

}  // namespace hc
