#pragma once
// A capsule moved by the game with move(delta): slides along solid
// colliders, knows whether it stands on the ground, and reports every
// collider touched during a move to its object's components (onControllerHit).
#include "platform/core/Component.h"

namespace hc {

class CharacterController : public Component {
public:
    Vec3 center{0, 1, 0};  // capsule centre in the object's axes
    float radius = 0.5f;
    float height = 2;
    float stepOffset = 0.3f;  // m a move may climb
    float slopeLimit = 45;    // degrees

    // Moves by `delta` metres (world), sliding; updates the object's position.
    void move(const Vec3& delta);
    // Moves by `velocity` m/s for this frame's scaled time, with gravity applied.
    void simpleMove(const Vec3& velocity);
    [[nodiscard]] bool isGrounded() const { return grounded_; }
    [[nodiscard]] Vec3 velocity() const { return velocity_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsScene;
    std::uint64_t characterKey_ = 0;
    bool grounded_ = false;
    Vec3 velocity_{0};
    float fallSpeed_ = 0;
};

}  // namespace hc
