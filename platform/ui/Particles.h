#pragma once
// A particle effect (explosions, sparks): play, stop, whether it is playing.
#include "platform/core/Component.h"

namespace hc {

class Particles : public Component {
public:
    bool playOnStart = false;
    float duration = 1;  // seconds one play lasts
    bool loop = false;
    // How the effect looks in the window (the logic never reads these): its
    // colour and how many metres across its burst spreads.
    Color color{1, 0.75f, 0.25f, 0.6f};
    float size = 1.2f;

    void play();
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // Seconds of scaled time since this play began (0 when stopped; grows without end when looping).
    [[nodiscard]] float age() const { return playing_ ? elapsed_ : 0.f; }

    void onEnable() override;
    void onFrame() override;

private:
    bool playing_ = false;
    float remaining_ = 0;
    float elapsed_ = 0;
};

}  // namespace hc
