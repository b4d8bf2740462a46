#pragma once
// The pointer ray shared by the menu screens: from a camera through the
// primary pointer position into the current scene's colliders.
#include <optional>

#include "platform/physics/PhysicsScene.h"

namespace hc {

class Camera;

// The nearest collider under the pointer as seen by `camera` (the main camera
// when null); nothing when there is no camera or the ray hits nothing.
[[nodiscard]] std::optional<RayHit> pointerRayHit(const Camera* camera = nullptr);

// True when the primary pointer button went down during this frame.
[[nodiscard]] bool pointerWentDown();

// True when the back key was released this frame on an Android device.
[[nodiscard]] bool androidBackReleased();

}  // namespace hc
