#pragma once
// An objective marker that follows its target over the ground, keeping its own height.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class targetflow : public Component {
public:
    ObjectRef target;  // the object to follow

    void onFrame() override;
};

}  // namespace hc
