/*
 * Runs an effect as two clocks on scaled time: remaining_ counts down to end a single play, while
 * elapsed_ counts up for age().
 */
#include "platform/ui/Particles.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace hc {

// Calling this during a play starts it over with the full duration.
void Particles::play() {
    playing_ = true;
    remaining_ = duration;
    elapsed_ = 0;
}

void Particles::stop() {
    playing_ = false;
    remaining_ = 0;
}

void Particles::onEnable() {
    if (playOnStart) play();
}

void Particles::onFrame() {
    if (playing_) elapsed_ += world().time().deltaTime;
    // A looping effect leaves before the countdown, so it plays until stop() is called.
    if (!playing_ || loop) return;
    remaining_ -= world().time().deltaTime;
    if (remaining_ <= 0) stop();
}

static const Registration<Particles> registration("Particles", [](ClassBuilder<Particles>& c) {
    c.field("playOnStart", &Particles::playOnStart);
    c.field("duration", &Particles::duration);
    c.field("loop", &Particles::loop);
    c.field("color", &Particles::color);
    c.field("size", &Particles::size);
    c.op("play", &Particles::play);
    c.op("stop", &Particles::stop);
});

}  // namespace hc
