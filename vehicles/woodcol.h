#pragma once
// A falling plank: once it touches the ground (an object tagged "ground") the
// level fails half a second later.
#include "platform/core/Component.h"

namespace hc {

class Camera;

class woodcol : public Component {
public:
    static constexpr float kDelay = 0.5f;

    Ref<Camera> cam;  // the camera of the object tagged "MainCamera", taken at start
    bool b = false;   // the level has been failed

    void onStart() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;
    Sequence anim();
};

}  // namespace hc
