/*
 * Lists the active screen elements from bottom to top and marks the buttons that panels hide.
 * stackOrder filters the scene's objects and lifts the shaded groups; stackScreenElements adds
 * bounds in that order, then tests each button against what is stacked after it. That test looks
 * ahead in the list, so it runs only once all bounds are filled in.
 */
#include "platform/ui/ScreenStack.h"

#include <algorithm>
#include <cfloat>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRect.h"

namespace hc {

namespace {

// An image faded to an alpha of 0.05 or less neither lifts its group nor covers a button.
bool shows(const Image* image) { return image && image->color.a > 0.05f; }

}  // namespace

bool coversBelow(std::string_view sprite) {
    return sprite == "panel" || sprite == "menu" || sprite == "dim" || sprite == "loading";
}

std::vector<std::pair<SceneObject*, int>> stackOrder(const Scene& scene) {
    std::vector<std::pair<SceneObject*, int>> order;
    std::vector<const SceneObject*> shaded;  // roots of the groups showing a modal shade
    const std::vector<SceneObject*> objects = scene.allObjects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SceneObject* object = objects[i];
        if (!object->activeInHierarchy() || object->destroyed() || !object->getEnabled<ScreenRect>()) continue;
        const Image* image = object->getEnabled<Image>();
        if (shows(image) && image->sprite == "dim") shaded.push_back(object->root());
        // The index is taken before filtering and reordering, so it still names the place in
        // allObjects.
        order.emplace_back(object, static_cast<int>(i));
    }
    // The shaded groups on top, each keeping its own order.
    std::stable_partition(order.begin(), order.end(), [&](const std::pair<SceneObject*, int>& e) {
        // True sorts first, to the bottom: groups A, B, C with a shade in B become A, C, B.
        return std::find(shaded.begin(), shaded.end(), e.first->root()) == shaded.end();
    });
    return order;
}

std::vector<ScreenElement> stackScreenElements(World& world) {
    const float height = static_cast<float>(world.service<Screen>().height());
    std::vector<ScreenElement> elements;
    for (const auto& [object, i] : stackOrder(world.scene())) {
        const ScreenRect* rect = object->getEnabled<ScreenRect>();
        ScreenElement e;
        e.object = object;
        e.index = i;
        e.rect = rect;
        e.image = object->getEnabled<Image>();
        e.button = object->getEnabled<Button>();
        e.label = object->getEnabled<Label>();
        // Inverted bounds, so the first corner replaces both. A rotated rectangle ends up with its
        // upright bounding box.
        e.min = Vec2(FLT_MAX);
        e.max = Vec2(-FLT_MAX);
        for (const Vec2& c : rect->screenCorners()) {
            e.min = glm::min(e.min, Vec2(c.x, height - c.y));
            e.max = glm::max(e.max, Vec2(c.x, height - c.y));
        }
        elements.push_back(e);
    }
    for (std::size_t at = 0; at < elements.size(); ++at) {
        ScreenElement& b = elements[at];
        if (!b.button) continue;
        const Vec2 c = (b.min + b.max) * 0.5f;
        // Elements stacked earlier lie beneath the button and cannot cover it; the first cover
        // found ends the search.
        for (std::size_t j = at + 1; j < elements.size() && !b.covered; ++j) {
            const ScreenElement& e = elements[j];
            b.covered = shows(e.image) && coversBelow(e.image->sprite) && c.x >= e.min.x && c.x <= e.max.x &&
                        c.y >= e.min.y && c.y <= e.max.y;
        }
    }
    return elements;
}

}  // namespace hc
