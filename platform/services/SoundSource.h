#pragma once
// A sound source on an object: a clip, volume, looping; play, play once, stop.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class SoundSource final : public Component {
public:
    SoundClip clip;
    float volume = 1;
    bool loop = false;
    bool playOnStart = false;  // starts playing when the object becomes active
    float clipLength = 1;      // seconds a non-looping play lasts (is-playing)

    // Plays `clip` from the start (recorded through Audio). Nothing (logged)
    // when the source is disabled or inactive, or has no clip.
    void play();
    // Plays `other` once without interrupting the current clip (recorded;
    // does not change isPlaying).
    void playOneShot(const SoundClip& other, float volumeScale = 1);
    void stop();
    // For clipLength scaled seconds after play; while looping, until stop or disable.
    [[nodiscard]] bool isPlaying() const;

    void onEnable() override;   // plays when playOnStart
    void onDisable() override;  // stops
    void onFrame() override;

private:
    double playingUntil_ = -1;  // scaled clock; < 0: not playing
    bool looping_ = false;
};

}  // namespace hc
