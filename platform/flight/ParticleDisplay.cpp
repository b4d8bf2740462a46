/*
 * Polls the Particles on the same object and copies their playing state to the active flag of
 * Shape.
 */
#include "platform/flight/ParticleDisplay.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/ui/Particles.h"

namespace hc {

// Syncs once at start, so the shape need not wait for the first frame update to match the effect.
void ParticleDisplay::onStart() { onFrame(); }

void ParticleDisplay::onFrame() {
    SceneObject* shape = Shape.get();
    if (!shape) return;
    const Particles* p = get<Particles>();
    // Missing Particles count as not playing, which keeps the shape hidden.
    const bool playing = p && p->isPlaying();
    // Switches only on a change, sparing a setActive call every frame.
    if (shape->activeSelf() != playing) shape->setActive(playing);
}

static void checkDisplay(const ParticleDisplay& d, std::vector<ContentError>& out) {
    if (!d.get<Particles>())
        checks::problem(d, out, "", "no Particles beside the ParticleDisplay (its shape never shows)",
                        "add a Particles component to " + d.object().path());
    if (!d.Shape.get())
        checks::problem(d, out, "Shape", "no shape to show", "set \"Shape\" to the child drawn while the effect plays");
}

static const Registration<ParticleDisplay> registration("ParticleDisplay", [](ClassBuilder<ParticleDisplay>& c) {
    c.field("Shape", &ParticleDisplay::Shape);
    c.check(&checkDisplay);
});

}  // namespace hc
