#pragma once
// The spinning camera of the story rig: turns its object about its own
// vertical axis at a steady rate of scaled time.
#include "platform/core/Component.h"

namespace hc {

class rotationCam : public Component {
public:
    float speed = 10;  // degrees per second

    void onFrame() override;
};

}  // namespace hc
