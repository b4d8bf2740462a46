#pragma once
// The camera rig of an air battle, on the camera object: follows the target
// aircraft from one of its views, each a place in the aircraft's own axes
// (behind and above, in the cockpit, far behind), looking LookAhead metres
// ahead of its nose with the world's up. SwitchCamera goes to the next view,
// wrapping to the first. When the aircraft is gone the camera stays put.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class FlightCameraRig : public Component {
public:
    ObjectRef Target;  // the aircraft; empty: the active object tagged TargetTag
    std::string TargetTag = "Player";
    std::vector<Vec3> Cameras = {{0, 5, -16}, {0, 1.2f, 1.5f}, {0, 14, -40}};  // views, m in the aircraft's axes
    float LookAhead = 40;  // m ahead of the nose the camera looks at
    float Follow = 8;      // per second: how fast the camera closes on its place
    int Current = 0;       // index of the view in use

    void onStart() override;
    void onAfterFrame() override;
    // Moves to the next view in the list, wrapping to the first.
    void SwitchCamera();

private:
    [[nodiscard]] SceneObject* target();
    void place(float blend);
    bool placed_ = false;
};

}  // namespace hc
