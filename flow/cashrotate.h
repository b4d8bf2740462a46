#pragma once
// A spinning cash pickup: turns its object 2 degrees about the vertical axis
// every frame (a fixed step per frame, not per second).
#include "platform/core/Component.h"

namespace hc {

class cashrotate : public Component {
public:
    void onFrame() override;
};

}  // namespace hc
