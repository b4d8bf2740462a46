#pragma once
// A rectangle on the screen for an interface element: anchored to a point of
// its parent rectangle (or of the screen), with a size, a pivot and a rotation.
#include <array>

#include "platform/core/Component.h"

namespace hc {

class ScreenRect final : public Component {
public:
    Vec3 anchor{0.5f, 0.5f, 0};      // x, y in 0..1 of the parent rectangle
    Vec3 pivot{0.5f, 0.5f, 0};       // x, y in 0..1 of this rectangle
    Vec3 anchoredPosition{0, 0, 0};  // pixels from the anchor to the pivot
    Vec3 size{100, 30, 0};           // width, height in pixels
    float rotation = 0;              // degrees, counter-clockwise about the pivot

    // The four corners in screen pixels (bottom-left, top-left, top-right, bottom-right).
    [[nodiscard]] std::array<Vec2, 4> screenCorners() const;
    // The four corners relative to the pivot, unrotated (the element's local corners).
    [[nodiscard]] std::array<Vec2, 4> localCorners() const;
    // Whether a screen point lies inside the (rotated) rectangle.
    [[nodiscard]] bool contains(Vec2 screenPoint) const;
    // The pivot in screen pixels.
    [[nodiscard]] Vec2 screenPivot() const;
};

}  // namespace hc
