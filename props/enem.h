#pragma once
// A drifting prop: every frame moves its object straight toward its target at
// 1 unit per second of game time, and stays there once it arrives.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class enem : public Component {
public:
    ObjectRef Target;  // where it drifts to; set in content

    static constexpr float kSpeed = 1;  // units per scaled second

    void onFrame() override;
};

}  // namespace hc
