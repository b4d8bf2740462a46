#pragma once
// The touches the flight controls read this frame: the screen's touches, or,
// on a desktop without a touch screen, the held mouse pointer standing in for
// one finger (id kPointerTouchId), so the touch areas can be flown with a mouse.
#include <vector>

#include "platform/services/Input.h"

namespace hc {

class World;

inline constexpr int kPointerTouchId = -1;

// This frame's touches as the flight controls see them (origin bottom-left).
[[nodiscard]] std::vector<Touch> flightTouches(World& world);

}  // namespace hc
