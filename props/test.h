#pragma once
// A debug aid: every frame casts a ray of 10 units from its position plus
// `frontoffSets` along its forward direction and logs the name of what it hits.
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class test : public Component {
public:
    Vec3 frontoffSets{0};  // added to its position (world axes) to give the ray's origin; set in content

    static constexpr float kLength = 10;  // units

    std::optional<RayHit> hit;  // the last result of the ray

    void onFrame() override;
};

}  // namespace hc
