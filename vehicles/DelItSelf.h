#pragma once
// A rising object (a balloon): 0.1 units up its parent's vertical axis every frame.
#include "platform/core/Component.h"

namespace hc {

class DelItSelf : public Component {
public:
    static constexpr float kRise = 0.1f;  // units per frame

    void onFrame() override;
};

}  // namespace hc
