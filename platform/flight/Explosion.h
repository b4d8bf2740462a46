#pragma once
// A blast left by a projectile or a wreck: plays the Particles and the sound
// on this object when it starts, swells its drawn shape by Grow per second,
// and removes itself after LifeTime scaled seconds.
#include "platform/core/Component.h"

namespace hc {

class Explosion : public Component {
public:
    float LifeTime = 1.5f;  // scaled seconds before it is removed
    float Grow = 2;         // added to the object's scale per second
    SoundClip Sound;        // played at its place when it starts (may be empty)

    void onStart() override;
    void onFrame() override;

private:
    Vec3 startScale_{1};
    float age_ = 0;
};

}  // namespace hc
