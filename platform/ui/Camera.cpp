#include "platform/ui/Camera.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Screen.h"

namespace hc {

namespace {

Vec2 screenSize() {
    const Screen& s = World::current().service<Screen>();
    return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

// Half-height of the view at depth 1 (tan of half the vertical field of view).
float halfHeightAtUnitDepth(float fieldOfViewDegrees) { return std::tan(0.5f * fieldOfViewDegrees * kDegToRad); }

}  // namespace

glm::mat4 Camera::viewMatrix() const {
    // The object looks along its +Z with +Y up; the view space of the
    // projection looks along -Z, so the depth axis is flipped.
    const glm::mat4 camToWorld = glm::translate(glm::mat4(1), object().position()) *
                                 glm::mat4_cast(object().rotation());
    return glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    const Vec2 size = screenSize();
    return glm::perspective(fieldOfView * kDegToRad, size.x / size.y, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec2 size = screenSize();
    const Vec3 local = glm::inverse(object().rotation()) * (world - object().position());
    const float depth = local.z;
    // A point in the camera's plane has no finite projection; push it just off
    // the plane (keeping its side) instead of dividing by zero.
    constexpr float tiny = 1e-6f;
    const float d = std::abs(depth) < tiny ? (depth < 0 ? -tiny : tiny) : depth;
    const float h = halfHeightAtUnitDepth(fieldOfView);
    const float aspect = size.x / size.y;
    const float ndcX = local.x / (d * h * aspect);
    const float ndcY = local.y / (d * h);
    return {(ndcX + 1) * 0.5f * size.x, (ndcY + 1) * 0.5f * size.y, depth};
}

Ray Camera::screenPointToRay(Vec2 screenPixel) const {
    const Vec2 size = screenSize();
    const float h = halfHeightAtUnitDepth(fieldOfView);
    const float aspect = size.x / size.y;
    const float ndcX = screenPixel.x / size.x * 2 - 1;
    const float ndcY = screenPixel.y / size.y * 2 - 1;
    // Direction in the camera's own axes at depth 1, then to the world.
    const Vec3 local(ndcX * h * aspect, ndcY * h, 1);
    const Quat rot = object().rotation();
    Ray ray;
    ray.direction = glm::normalize(rot * local);
    ray.origin = object().position() + rot * (local * nearClip);  // on the near plane
    return ray;
}

Camera* Camera::main() {
    if (!World::exists()) return nullptr;
    SceneObject* o = World::current().scene().findWithTag("MainCamera");
    return o ? o->get<Camera>() : nullptr;
}

Camera* Camera::viewing() {
    Camera* best = main();
    if (!World::exists()) return best;
    for (Camera* c : World::current().scene().findAll<Camera>())
        if (c->isActiveAndEnabled() && (!best || !best->isActiveAndEnabled() || c->depth > best->depth)) best = c;
    return best;
}

static const Registration<Camera> registration("Camera", [](ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView);
    c.field("depth", &Camera::depth);
    c.field("nearClip", &Camera::nearClip);
    c.field("farClip", &Camera::farClip);
});

}  // namespace hc
