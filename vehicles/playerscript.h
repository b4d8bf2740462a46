#pragma once
// The short-range kill detector of the fire areas: four rays of 4 units
// (forward, backward, left, right) bring down every target tagged "enemy"
// they touch — it falls ("death"), stops walking, loses its health bar (the
// red piece 2 s later) and its collider, and the fire-area counter rises.
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class playerscript : public Component {
public:
    static constexpr float kReach = 4;
    static constexpr float kRedPieceSeconds = 2;

    std::optional<RayHit> hit, backhit, lefthit, ritehit;                  // the last results of the four rays
    Vec3 frontoffSets{0}, backoffSets{0}, leftoffSets{0}, riteoffSets{0};  // ray origins (world axes)
    ObjectRef lifegreen1, lifegreen2, lifegreen3, lifered, round;          // health-bar pieces of the last enemy killed

    void onFrame() override;
    // Hides the red piece of the health bar of the enemy killed when it started.
    Sequence lifereddisable();

private:
    void strike(const std::optional<RayHit>& h);
};

}  // namespace hc
