#pragma once
// A particle effect (explosions, sparks): play, stop, whether it is playing.
#include "platform/core/Component.h"

namespace hc {

class Particles : public Component {
public:
    bool playOnStart = false;
    float duration = 1;   // seconds one play lasts
    bool loop = false;

    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }

    void onEnable() override;
    void onFrame() override;

private:
    bool playing_ = false;
    float remaining_ = 0;
};

}  // namespace hc
