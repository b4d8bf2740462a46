#include "platform/ui/Renderer.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/MaterialLibrary.h"

namespace hc {

void Renderer::onEnable() { applyMaterial(); }

// After every frame's logic, so a material written during the frame is drawn in it.
void Renderer::onAfterFrame() { applyMaterial(); }

void Renderer::applyMaterial() {
    if (hasApplied_ && applied_ == material.name) return;
    SceneObject& o = object();
    if (!o.visual) return;
    const MaterialLibrary* library = world().tryService<MaterialLibrary>();
    const Color* color = library ? library->colorOf(material.name) : nullptr;
    if (!color) return;
    o.visual->color = *color;
    applied_ = material.name;
    hasApplied_ = true;
}

namespace {

// A Renderer draws its material on its own object's visual: without one the material shows nowhere.
void checkRenderer(const Renderer& r, std::vector<ContentError>& out) {
    const SceneObject& o = r.object();
    if (!o.visual || o.visual->shape == VisualHint::Shape::None)
        out.push_back(
            ContentError::about(r, "", o.path() + " draws nothing (no visual), so its material shows nowhere",
                                "give " + o.path() + " a \"visual\" or move the Renderer to the object drawn"));
}

}  // namespace

static const Registration<Renderer> registration("Renderer", [](ClassBuilder<Renderer>& c) {
    c.field("material", &Renderer::material);
    c.check(&checkRenderer);
});

}  // namespace hc
