/*
 * Reduces one frame's touches to a single drag. The shorter overload takes the touches and screen
 * height from the current world and hands them to the other, which does the work. The reference
 * point stays in the object between calls, so with fixdrag a second call in the same frame moves
 * it again.
 */
#include "aircombat/TouchScreenVal1.h"

#include <cstdio>

#include "platform/core/World.h"
#include "platform/flight/FlightTouches.h"
#include "platform/ui/Screen.h"

namespace hc {

TouchScreenVal1::TouchScreenVal1(float x, float y, float width, float height)
    : AreaTouch{x, y, width, height}, slideVal(x, y) {}

Vec2 TouchScreenVal1::OnDragDirection(bool fixdrag) {
    World& w = World::current();
    return OnDragDirection(fixdrag, flightTouches(w), static_cast<float>(w.service<Screen>().height()));
}

Vec2 TouchScreenVal1::OnDragDirection(bool fixdrag, const std::vector<Touch>& touches, float screenHeight) {
    Vec2 result(0);
    const float left = AreaTouch.x, bottom = AreaTouch.y;
    const float right = AreaTouch.x + AreaTouch.width, top = AreaTouch.y + AreaTouch.height;
    for (const Touch& t : touches) {
        const Vec2 at = t.position;
        if (!AreaTouch.contains(at)) continue;
        // A fraction of the area; an area with no width or height gives 0 there.
        slideVal = Vec2(right != 0 ? (at.x - left) / right : 0.0f, top != 0 ? (at.y - bottom) / top : 0.0f);
        const Vec2 p(at.x, screenHeight - at.y);
        // A new touch only sets the reference, so it gives no drag of its own yet.
        if (t.phase == TouchPhase::Began) {
            controllerPositionNext = p;
            controllerPositionTemp = p;
            continue;
        }
        controllerPositionNext = p;
        result = p - controllerPositionTemp;
        // Moved after the drag is taken: with the reference at 100 and the finger held at 140,
        // successive calls give 40, 20, 10.
        if (fixdrag) controllerPositionTemp += (controllerPositionNext - controllerPositionTemp) * 0.5f;
    }
    return result;
}

std::string TouchScreenVal1::describe() const {
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g %g", AreaTouch.x, AreaTouch.y, AreaTouch.width, AreaTouch.height);
    return text;
}

}  // namespace hc
