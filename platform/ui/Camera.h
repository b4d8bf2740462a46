#pragma once
// A perspective camera. The object tagged "MainCamera" is the main camera:
// pointer rays and the scenario `tap TARGET` go through it. What the player
// sees is drawn by the active camera of the highest depth (the main camera
// unless another one, such as a vehicle's inside camera, is switched on).
#include <optional>

#include "platform/core/Component.h"

namespace hc {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
};

class Camera final : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;  // draw order: of the active cameras, the one of the highest depth is seen

    // The ray through a screen pixel (origin bottom-left), starting on the near plane.
    [[nodiscard]] Ray screenPointToRay(Vec2 screenPixel) const;
    // Screen pixel (x, y, origin bottom-left) and depth (z, world units along the
    // view; negative behind the camera) of a world point. Inverse of screenPointToRay.
    [[nodiscard]] Vec3 worldToScreenPoint(const Vec3& world) const;
    // The camera of the active object tagged "MainCamera", or null.
    [[nodiscard]] static Camera* main();
    // The camera the player sees through: the active, enabled camera of the
    // highest depth (the main camera on a tie), or null.
    [[nodiscard]] static Camera* viewing();
    [[nodiscard]] glm::mat4 viewMatrix() const;
    [[nodiscard]] glm::mat4 projectionMatrix() const;
};

}  // namespace hc
