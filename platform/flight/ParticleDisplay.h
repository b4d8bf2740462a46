#pragma once
// Gives a particle effect something to draw: the object `Shape` (usually a
// child with a visual hint) is active exactly while the Particles on this
// object play, so fire and smoke show in the window and to the eye.
#include "platform/core/Component.h"

namespace hc {

class ParticleDisplay : public Component {
public:
    ObjectRef Shape;  // shown while the effect plays

    void onStart() override;
    void onFrame() override;
};

}  // namespace hc
