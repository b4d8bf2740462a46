#pragma once
// The pictures of the screen elements' sprites, drawn from shapes the window
// makes itself (no image files): a rounded button, a panel, bars filled to
// their amount with a heart on the health bar, the minimap's disc, frame and
// heading arrow, map markers, a padlock, joysticks with their knob.
#include <imgui.h>

#include <array>
#include <string_view>

#include "platform/core/Math.h"

namespace hc {

// Where an element lies on the window: its corners (bottom-left, top-left,
// top-right, bottom-right of the element, ImGui pixels) and their bounds.
struct SpriteArea {
    std::array<ImVec2, 4> corners{};
    ImVec2 min{}, max{};
};

// The colour a sprite has before the image's colour tints it.
[[nodiscard]] Color spriteBase(std::string_view sprite);

// Draws `sprite` over `area` in `colour` (the base already tinted), showing
// `fill` (0..1) of it from its left edge. `stick` is a joystick's deflection
// (x right, y up, -1..1) for the knob of a "joystick" sprite.
void paintSprite(ImDrawList& list, std::string_view sprite, const SpriteArea& area, const Color& colour, float fill,
                 Vec2 stick = Vec2(0));

}  // namespace hc
