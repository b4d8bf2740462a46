#pragma once
// The physics of one scene: colliders, bodies and character controllers of
// the scene's objects on the physics world, stepped at a fixed 0.02 s, with
// contacts handed to components after each step.
// FIXME: placeholder bodies until the physics components land; the API is final.
#include <limits>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace hc {

class Scene;
class SceneObject;
class Component;

struct RayHit {
    ObjectRef object;              // object of the collider hit
    Component* collider = nullptr; // the collider component hit (valid this frame)
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

class PhysicsScene {
public:
    explicit PhysicsScene(Scene& scene) : scene_(scene) {}
    // One fixed step of `dt` seconds, then the buffered callbacks.
    void step(float dt) { (void)dt; }
    // Nearest collider hit along a ray (`direction` need not be unit length).
    [[nodiscard]] std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance = std::numeric_limits<float>::infinity()) const {
        return std::nullopt;
    }
    // Every collider hit along a ray, nearest first.
    [[nodiscard]] std::vector<RayHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance = std::numeric_limits<float>::infinity()) const {
        return {};
    }
    // Reports a contact between the colliders of `a` and `b` to both, as a step would.
    void simulateContact(SceneObject& a, SceneObject& b, bool begin) {}
    // `a` enters the trigger collider of `b` (both are told).
    void simulateTrigger(SceneObject& a, SceneObject& b) {}
    // The character controller of `a` touches the collider of `b`.
    void simulateControllerHit(SceneObject& a, SceneObject& b) {}

private:
    Scene& scene_;
};

}  // namespace hc
