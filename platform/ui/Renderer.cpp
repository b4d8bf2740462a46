/*
 * Registers the material as a named field; no drawing is done here.
 */
#include "platform/ui/Renderer.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<Renderer> registration("Renderer", [](ClassBuilder<Renderer>& c) {
    c.field("material", &Renderer::material);
});

}  // namespace hc
