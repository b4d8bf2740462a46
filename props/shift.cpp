#include "props/shift.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/ui/Renderer.h"

namespace hc {

void shift::onStart() {
    materials.clear();
    const SceneObject* source = t.get();
    if (!source) return;
    // A renderer here draws with one material; each renderer on `t` gives one, the first 11 are kept.
    for (const Renderer* r : source->getAll<Renderer>()) {
        if (materials.size() == kMaterials) break;
        materials.push_back(r->material);
    }
}

namespace {

const Registration<shift> registration("shift", [](ClassBuilder<shift>& c) {
    c.field("t", &shift::t,
            required("the object whose materials are copied").carrying("Renderer", "the materials to copy"));
    c.field("materials", &shift::materials);
});

}  // namespace
}  // namespace hc
