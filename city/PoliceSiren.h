#pragma once
// On a police car: the siren sounds once each time the hero comes within 50
// units, and is stopped when he moves beyond 50 again.
#include "platform/core/Component.h"
#include "platform/services/SoundSource.h"

namespace hc {

class PoliceSiren : public Component {
public:
    ObjectRef player;            // the hero (content)
    Ref<SoundSource> policeCar;  // the car, with the sound source the siren plays on (content)
    SoundClip siren;             // the siren clip (content)
    bool sirenStop = false;      // the siren has been started for this visit of the hero
    float dist = 0;              // last measured distance hero - car, units

    static constexpr float kRange = 50;  // units

    void onFrame() override;

private:
    bool reported_ = false;
};

}  // namespace hc
