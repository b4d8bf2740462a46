/*
 * Tracks whether a sound counts as playing by comparing a stored end time with the world's scaled
 * clock, while the play itself is handed to Audio as a record. play() sets the end time and
 * latches the loop flag, isPlaying() reads both, and stop(), also run on disable, clears them.
 */
#include "platform/services/SoundSource.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Audio.h"

namespace hc {

namespace {
double scaledNow(const Component& c) { return c.world().time().time; }
}  // namespace

void SoundSource::play() {
    if (!isActiveAndEnabled()) {
        debugLog("SoundSource on " + object().path() + ": cannot play while disabled or inactive");
        return;
    }
    if (clip.empty()) {
        debugLog("SoundSource on " + object().path() + ": play with no clip");
        return;
    }
    world().service<Audio>().recordPlay(objectRef(), clip.name, volume);
    // Latched here, so changing `loop` during a play has no effect until the next play().
    looping_ = loop;
    // A play at 10.0 with clipLength 2.5 ends at 12.5. A zero or negative length ends at once
    // unless the source loops.
    playingUntil_ = scaledNow(*this) + (clipLength > 0 ? clipLength : 0);
}

void SoundSource::playOneShot(const SoundClip& other, float volumeScale) {
    if (!isActiveAndEnabled()) {
        debugLog("SoundSource on " + object().path() + ": cannot play while disabled or inactive");
        return;
    }
    if (other.empty()) {
        debugLog("SoundSource on " + object().path() + ": playOneShot with no clip");
        return;
    }
    // The end time stays untouched; volume 0.5 with scale 0.5 is recorded as 0.25.
    world().service<Audio>().recordPlay(objectRef(), other.name, volume * volumeScale);
}

void SoundSource::stop() {
    playingUntil_ = -1;
    looping_ = false;
}

bool SoundSource::isPlaying() const {
    if (playingUntil_ < 0) return false;
    return looping_ || scaledNow(*this) < playingUntil_;
}

void SoundSource::onEnable() {
    if (playOnStart) play();
}

void SoundSource::onDisable() { stop(); }

void SoundSource::onFrame() {
    if (playingUntil_ >= 0 && !looping_ && scaledNow(*this) >= playingUntil_) playingUntil_ = -1;
}

static const Registration<SoundSource> registration("SoundSource", [](ClassBuilder<SoundSource>& c) {
    c.field("clip", &SoundSource::clip);
    c.field("volume", &SoundSource::volume);
    c.field("loop", &SoundSource::loop);
    c.field("playOnStart", &SoundSource::playOnStart);
    c.field("clipLength", &SoundSource::clipLength);
    c.op("play", &SoundSource::play);
    c.op("stop", &SoundSource::stop);
});

}  // namespace hc
