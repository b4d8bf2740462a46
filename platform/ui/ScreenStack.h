#pragma once
// The order in which the scene's screen elements stack on the screen, and
// which of its buttons a player can reach: what the window draws and what a
// tap reaches (ButtonTaps) both follow it. Elements are stacked in scene
// order, except that a group showing a modal shade (an active "dim" image:
// the outcome and pause dialogs behind their darkened screen) is stacked on
// top of every other group, so the dialog's buttons are the ones a click or
// a key reaches and the controls of play lie under the shade. A button whose
// centre lies under a panel stacked after it belongs to that panel.
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace hc {

class Button;
class Image;
class Label;
class Scene;
class SceneObject;
class ScreenRect;
class World;

struct ScreenElement {
    SceneObject* object = nullptr;
    int index = 0;  // the object's place in Scene::allObjects (what a press names)
    const ScreenRect* rect = nullptr;
    const Image* image = nullptr;  // enabled, or null
    Button* button = nullptr;      // enabled, or null
    const Label* label = nullptr;  // enabled, or null
    Vec2 min{0}, max{0};           // bounds in window pixels, origin top-left
    bool covered = false;          // a panel stacked after it lies over its centre
};

// Images that stand for a panel or a dialog: what lies under them is not clickable.
[[nodiscard]] bool coversBelow(std::string_view sprite);

// The active objects of `scene` with an enabled ScreenRect, bottom of the
// stack first, each with its place in Scene::allObjects.
[[nodiscard]] std::vector<std::pair<SceneObject*, int>> stackOrder(const Scene& scene);

// Every active screen element of `world`'s scene, bottom of the stack first.
[[nodiscard]] std::vector<ScreenElement> stackScreenElements(World& world);

}  // namespace hc
