#include "platform/ui/ScreenRect.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/Screen.h"

namespace hc {

namespace {

// A rigid placement on the screen: the point `origin` (pixels) and a turn of
// `angle` radians counter-clockwise. Rects only translate and rotate, so a
// chain of parent rects composes into one of these.
struct Placement {
    Vec2 origin{0, 0};
    float angle = 0;

    [[nodiscard]] Vec2 apply(Vec2 local) const {
        const float c = std::cos(angle), s = std::sin(angle);
        return origin + Vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    }
    [[nodiscard]] Vec2 unapply(Vec2 screen) const {
        const Vec2 d = screen - origin;
        const float c = std::cos(angle), s = std::sin(angle);
        return {c * d.x + s * d.y, -s * d.x + c * d.y};
    }
};

struct Frame {
    Placement toScreen;  // from the reference rectangle's coordinates to screen pixels
    Vec2 min{0, 0};      // reference rectangle, in those coordinates
    Vec2 max{0, 0};
};

Placement placementOf(const ScreenRect& r);

// The rectangle `r` is laid out in: its parent's rect, or the whole screen.
Frame referenceOf(const ScreenRect& r) {
    const SceneObject* parent = r.object().parent();
    if (const ScreenRect* pr = parent ? parent->get<ScreenRect>() : nullptr) {
        const auto local = pr->localCorners();
        return {placementOf(*pr), local[0], local[2]};
    }
    const Screen& screen = World::current().service<Screen>();
    return {Placement{}, Vec2(0, 0), Vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height()))};
}

// Maps coordinates relative to r's pivot (unrotated) to screen pixels.
Placement placementOf(const ScreenRect& r) {
    const Frame ref = referenceOf(r);
    const Vec2 anchorPoint = ref.min + (ref.max - ref.min) * Vec2(r.anchor.x, r.anchor.y);
    const Vec2 pivotInRef = anchorPoint + Vec2(r.anchoredPosition.x, r.anchoredPosition.y);
    return {ref.toScreen.apply(pivotInRef), ref.toScreen.angle + r.rotation * kDegToRad};
}

}  // namespace

std::array<Vec2, 4> ScreenRect::localCorners() const {
    const Vec2 lo(-pivot.x * size.x, -pivot.y * size.y);
    const Vec2 hi((1 - pivot.x) * size.x, (1 - pivot.y) * size.y);
    return {Vec2(lo.x, lo.y), Vec2(lo.x, hi.y), Vec2(hi.x, hi.y), Vec2(hi.x, lo.y)};
}

std::array<Vec2, 4> ScreenRect::screenCorners() const {
    const Placement p = placementOf(*this);
    std::array<Vec2, 4> out = localCorners();
    for (Vec2& c : out) c = p.apply(c);
    return out;
}

Vec2 ScreenRect::screenPivot() const { return placementOf(*this).origin; }

bool ScreenRect::contains(Vec2 screenPoint) const {
    const Vec2 local = placementOf(*this).unapply(screenPoint);
    const auto corners = localCorners();
    // A small tolerance so points exactly on an edge count despite rounding.
    constexpr float eps = 1e-3f;
    return local.x >= corners[0].x - eps && local.x <= corners[2].x + eps && local.y >= corners[0].y - eps &&
           local.y <= corners[2].y + eps;
}

static const Registration<ScreenRect> registration("ScreenRect", [](ClassBuilder<ScreenRect>& c) {
    c.field("anchor", &ScreenRect::anchor);
    c.field("pivot", &ScreenRect::pivot);
    c.field("anchoredPosition", &ScreenRect::anchoredPosition);
    c.field("size", &ScreenRect::size);
    c.field("rotation", &ScreenRect::rotation);
});

}  // namespace hc
