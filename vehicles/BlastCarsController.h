#pragma once
// A parked car that blows up when a bullet (an object tagged "Bullet") hits
// it: an explosion for 2 s, and a push upwards on a physics body it is given.
#include "platform/core/Component.h"

namespace hc {

class BlastCarsController : public Component {
public:
    static constexpr float kBlastSeconds = 2;
    static constexpr float kPush = 0.1f;  // force along the car's up axis

    TemplateRef blast;  // the explosion effect template

    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;
};

}  // namespace hc
