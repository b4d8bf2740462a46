#pragma once
// The follow camera of the mission scenes (tagged "maincamera2"): it trails its
// target at a set distance behind and height above, turning and climbing with
// damping, after every other per-frame step. The changecam flags are requests:
// clearing one switches the camera, on its next after-frame step, to the
// target, distance and height of that view.
#include "flow/flags/SmoothFollowFlags.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class SmoothFollow : public Component, public SmoothFollowFlags {
public:
    ObjectRef target;                     // what the camera follows now
    ObjectRef target2, target3, target4;  // alternative targets (views 1 to 3)
    ObjectRef tankview1, tankview2;       // tank viewpoints (views 4 and 5)
    float distance = 10;                  // horizontal distance behind the target
    float height = 5;                     // height above the target
    float rotationDamping = 3;            // turning rate factor, per second
    float heightDamping = 2;              // climbing rate factor, per second

    void onStart() override;
    void onAfterFrame() override;

    // Follow target2, target3 or target4 from now on (distance and height kept).
    void changetar();
    void changetar2();
    void changetar3();

private:
    void takeRequests();
    void follow(const SceneObject& on);
};

}  // namespace hc
