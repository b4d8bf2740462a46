#pragma once
// The menu-scene hero: whatever small prop (tagged "things") he walks into
// is pushed away along his facing.
#include "platform/core/Component.h"

namespace hc {

class mainscenehero : public Component {
public:
    // Newtons applied to a touched prop's physics body, along this object's forward.
    static constexpr float kPushForce = 100;

    void onControllerHit(const ControllerHit& hit) override;
};

}  // namespace hc
