#pragma once
// Keeps the drawn camera out of walls and the ground. It sits on the drawn
// camera, a child of the follow camera (SmoothFollow), whose own place on the
// rig is content (or the fight or flight view of an ActionView beside it).
// After the follow step it looks along the line from what the
// follow camera follows to that place: when a building or the ground stands
// in between, the camera is pulled in towards the followed point until it is
// clear of it, as a player expects of a camera behind his hero. Once the way
// is free again it glides back out to its place. Moving things (people,
// vehicles, crates), small props (cash, posts) and trigger volumes never pull
// it in.
#include "platform/core/Component.h"

namespace hc {

class CameraPullIn : public Component {
public:
    float margin = 0.2f;    // m kept between the camera's near plane and what it meets
    float returnSpeed = 4;  // m/s the camera glides back out once the way is free
    float wallSize = 2;     // m: a solid thing at least this wide in two directions is a wall

    void onStart() override;
    void onAfterFrame() override;

    // How far from the followed point the camera stands now, as a fraction of its place on the rig (1: at it).
    [[nodiscard]] float reach() const { return reach_; }

private:
    // The fraction of the way from `pivot` to `place` the camera may go without meeting a wall.
    [[nodiscard]] float clearFraction(const Vec3& pivot, const Vec3& place, const SceneObject& followed) const;

    Vec3 rest_{0};  // the camera's place on the rig, as content set it
    float reach_ = 1;
    bool placed_ = false;
};

}  // namespace hc
