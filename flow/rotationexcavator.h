#pragma once
// The model turntable: turns its object about the vertical axis at 18 degrees
// per second of scaled time.
#include "platform/core/Component.h"

namespace hc {

class rotationexcavator : public Component {
public:
    void onFrame() override;
};

}  // namespace hc
