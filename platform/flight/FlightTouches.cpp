#include "platform/flight/FlightTouches.h"

#include "platform/core/World.h"

namespace hc {

std::vector<Touch> flightTouches(World& world) {
    const Input& input = world.service<Input>();
    std::vector<Touch> out = input.touches();
    if (!out.empty() || world.android()) return out;
    // No touch screen: the mouse button held down is a finger on the glass.
    if (input.pointerDown()) out.push_back({kPointerTouchId, TouchPhase::Began, input.pointerPosition()});
    else if (input.pointerUp())
        out.push_back({kPointerTouchId, TouchPhase::Ended, input.pointerPosition()});
    else if (input.pointerHeld())
        out.push_back({kPointerTouchId, TouchPhase::Moved, input.pointerPosition()});
    return out;
}

}  // namespace hc
