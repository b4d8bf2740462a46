#pragma once
// The pieces the joystick drivers share: reading a held stick, and for the
// drivers of a character this frame's capped time, steering the facing
// towards the stick as seen from the main camera, and resting the walking
// driver while another driver (climbing, flying) moves the character.
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace hc {

class Component;
class ObjectRef;
class SceneObject;
class World;

namespace stick {

// Longest stretch of time (s) one frame's move covers: what the physics can
// follow in one frame (eight fixed steps). A frame under a huge time scale
// moves the character this far, not into infinity.
inline constexpr float kLongestFrame = 0.16f;

// This frame's scaled time (s), capped at kLongestFrame; 0 while paused.
[[nodiscard]] float frameTime(const World& world);

// The axes (each -1..1) of the kit's joystick `joystick` while it is held, zero otherwise.
[[nodiscard]] Vec2 heldAxes(World& world, const std::string& joystick);

// Turns `self` towards the stick direction (the stick's up is the main
// camera's forward on the ground plane, world +z without a camera) by at most
// `turnSpeed` (degrees/s) times `dt`, and returns the step (m) along the new
// facing for `speed` (m/s) at the stick's deflection; nothing when the stick
// is centred (the facing is left as it is).
[[nodiscard]] std::optional<Vec3> steer(SceneObject& self, Vec2 axes, float turnSpeed, float speed, float dt);

// Whether the on-screen element `panel` is shown now.
[[nodiscard]] bool shown(const ObjectRef& panel);

// Rests the JoystickCharacterDriver on the driver's object while that driver
// moves the character, and gives it its turn back afterwards; a walker that
// someone else stopped is left stopped.
class WalkerRest {
public:
    // Rests (true) or wakes (false) the walking driver beside `driver`.
    void set(const Component& driver, bool rest);

private:
    bool rested_ = false;  // this driver disabled the walking driver and owes it its turn back
};

}  // namespace stick
}  // namespace hc
