#pragma once
// An objective marker that turns slowly about its vertical axis, 0.5 degrees per physics step.
#include "platform/core/Component.h"

namespace hc {

class targetrotate : public Component {
public:
    void onPhysicsStep() override;
};

}  // namespace hc
