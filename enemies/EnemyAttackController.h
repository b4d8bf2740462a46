#pragma once
// An enemy's short reach ray: every frame a ray of 1.5 units from its ray object
// along that object's forward direction; the last hit is kept in `hit`.
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class EnemyAttackController : public Component {
public:
    static constexpr float kReach = 1.5f;  // units the ray reaches

    std::optional<RayHit> hit;   // the last ray's hit (none when it hit nothing)
    ObjectRef raycube;           // origin and orientation of the ray
    Vec3 frontoffSets{0, 0, 0};  // added (in world axes) to raycube's position

    void onFrame() override;
};

}  // namespace hc
