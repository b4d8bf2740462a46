#pragma once
// The minimal director: shows the mission card for three seconds, then makes
// the pause button clickable and starts the level timer.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class Camera;

class LevelStart : public Component {
public:
    ObjectRef MD;     // the mission card
    Ref<Camera> cam;  // camera of the pointer ray
    ObjectRef LSB;    // a clickable object (a hit on it has no effect)

    void onStart() override;
    void onFrame() override;
    Sequence ShowCard();
};

}  // namespace hc
