#pragma once
// One on-screen touch area of the aircraft controls (a plain object, not a
// component): the steering area, where a finger's drag from a reference
// point steers, and the throttle strip, where the place of the last touch
// sets the throttle.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"
#include "platform/services/Input.h"

namespace hc {

// A rectangle of the screen in pixels, origin bottom-left.
struct TouchArea {
    float x = 0, y = 0, width = 0, height = 0;
    // Inside or on an edge.
    [[nodiscard]] bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class TouchScreenVal1 {
public:
    TouchArea AreaTouch;             // where touches count
    Vec2 controllerPositionTemp{0};  // reference point of the drag, pixels, origin top-left
    Vec2 controllerPositionNext{0};  // last touch point, same coordinates
    Vec2 slideVal{0};                // place of the last touch inside the area (see OnDragDirection)

    // The area (x, y, width, height), pixels with origin bottom-left; slideVal
    // starts at its (left edge, bottom edge).
    TouchScreenVal1(float x, float y, float width, float height);

    // The drag of the last touch inside the area that has not just begun, in
    // pixels (x right, y down), or (0, 0); reads this frame's touches. With
    // `fixdrag` the reference point moves halfway to the finger each time, so
    // a drag held still fades.
    Vec2 OnDragDirection(bool fixdrag);
    // The same over given touches, on a screen `screenHeight` pixels high.
    Vec2 OnDragDirection(bool fixdrag, const std::vector<Touch>& touches, float screenHeight);

    // "x y width height", for the flag registry and messages.
    [[nodiscard]] std::string describe() const;
};

// The class-level touch areas of PlayerController are flags: they read as the
// area they cover ("none" before the controls start) and can only be put
// back to none (as a restore to the value at program load does).
template <>
struct FieldTraits<std::shared_ptr<TouchScreenVal1>> {
    static constexpr FieldKind kind = FieldKind::String;
    static constexpr FieldKind element = FieldKind::String;
    static constexpr bool isComponentRef = false;
    static std::string refClassName() { return {}; }
    static bool acceptsObject(const SceneObject&) { return true; }
    static Value toValue(const std::shared_ptr<TouchScreenVal1>& t) { return Value(t ? t->describe() : "none"); }
    static bool fromValue(const Value& v, std::shared_ptr<TouchScreenVal1>& out) {
        if (!v.is<std::string>() || v.as<std::string>() != "none") return false;
        out.reset();
        return true;
    }
};

}  // namespace hc
