/*
 * Queues generated voices from the game's side and mixes them on SDL's audio thread. update() and
 * cue() append to voices_, while mix(), called by SDL whenever the device wants samples, advances
 * the voices and drops the finished ones. Both sides touch voices_ and speed_, so the game's side
 * takes the device lock, which SDL itself holds around the callback.
 */
#include "app/window/WindowAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/World.h"
#include "platform/services/Audio.h"

namespace hc {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr std::size_t kMaxVoices = 24;  // older voices give way to new ones

// Keeps the sound libraries' own complaints (a screen of them on a machine
// with no sound card) off the terminal while it lives.
class QuietErrors {
public:
    QuietErrors() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        // Redirects the descriptor itself, which also catches libraries that write to it directly.
        // Without a saved copy stderr is left as it is, since it could not be restored.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietErrors() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

WindowAudio::WindowAudio() {
    std::string why;
    {
        // This scope ends before the message below is printed; otherwise that line would go to
        // /dev/null too.
        const QuietErrors quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else {
            open();
            if (device_ == 0) why = SDL_GetError();
        }
    }
    if (device_ == 0)
        std::cerr << "herocity: no sound device, playing without sound" << (why.empty() ? "" : " (" + why + ")")
                  << "\n";
}

void WindowAudio::open() {
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &WindowAudio::mix;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no changes to the format, so SDL converts if it must and mix() can rely
    // on mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return;
    rate_ = have.freq;
    // The device opens paused, so rate_ is settled before mix() first divides by it.
    SDL_PauseAudioDevice(device_, 0);
}

WindowAudio::~WindowAudio() {
    const QuietErrors quiet;
    // Closing the device ends the callbacks, so mix() cannot run on voices_ once the members are
    // destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

WindowAudio::Tone WindowAudio::toneFor(const std::string& clip) {
    // An FNV-1a hash, which unlike std::hash gives a clip the same value with every standard
    // library.
    std::uint32_t h = 2166136261u;
    for (const char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    Tone t;
    // Pitches on a pentatonic scale from 220 Hz, so that several plays together still sound tidy.
    static constexpr int kSteps[] = {0, 2, 4, 7, 9};
    const int octave = static_cast<int>((h >> 4) % 3), step = kSteps[(h >> 8) % 5];
    // Twelve semitones double the pitch: octave 1 and step 7 make 19 semitones, about 659 Hz.
    t.frequency = 220.f * std::pow(2.f, static_cast<float>(octave * 12 + step) / 12.f);
    t.shape = static_cast<int>(h % 4);
    t.seconds = 0.08f + static_cast<float>((h >> 12) % 5) * 0.06f;
    return t;
}

void WindowAudio::update(World& world) {
    const Audio& audio = world.service<Audio>();
    if (scene_ != &world.scene()) {
        scene_ = &world.scene();
        voiced_ = 0;
    }
    const std::vector<Audio::Play>& plays = audio.plays();
    if (voiced_ > plays.size()) voiced_ = 0;  // the list was cleared (a new scene)
    const float volume = audio.listenerVolume();
    const float speed = world.time().timeScale;
    if (device_ == 0) {
        voiced_ = plays.size();
        return;
    }
    SDL_LockAudioDevice(device_);
    speed_ = speed;
    for (; voiced_ < plays.size(); ++voiced_) {
        const float gain = std::clamp(volume * plays[voiced_].volume, 0.f, 1.f);
        // A skipped play still counts as voiced, so sounds made while time stands still are
        // dropped, not saved up for later.
        if (gain <= 0 || speed <= 0) continue;
        if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
        // The play's index seeds the noise, so that two bursts differ; the 1 added keeps the first
        // seed from being zero.
        voices_.push_back({toneFor(plays[voiced_].clip), gain, 0, 1u + static_cast<std::uint32_t>(voiced_)});
    }
    SDL_UnlockAudioDevice(device_);
}

// Unlike update(), this queues even at time scale 0; the voice then waits in voices_ until time
// runs again.
void WindowAudio::cue(const Tone& tone, float gain) {
    if (device_ == 0 || gain <= 0) return;
    SDL_LockAudioDevice(device_);
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({tone, std::clamp(gain, 0.f, 1.f), 0, 7u});
    SDL_UnlockAudioDevice(device_);
}

void WindowAudio::mix(void* self, Uint8* stream, int bytes) {
    auto& me = *static_cast<WindowAudio*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int samples = bytes / static_cast<int>(sizeof(float));
    // SDL does not promise a cleared buffer, and the early return below must leave silence.
    std::fill(out, out + samples, 0.f);
    // Voice time per sample: at half speed a voice lasts twice as long and sounds an octave lower.
    const double step = static_cast<double>(me.speed_) / me.rate_;
    if (step <= 0) return;  // time stands still: so does every voice
    for (Voice& v : me.voices_) {
        for (int i = 0; i < samples && v.phase < v.tone.seconds; ++i, v.phase += step) {
            const double t = v.phase;
            const double left = 1 - t / v.tone.seconds;      // linear fade out
            const double attack = std::min(1.0, t / 0.005);  // no click at the start
            double s = 0;
            const double f = v.tone.frequency;
            switch (v.tone.shape) {
                case 0: s = std::sin(kTwoPi * f * t); break;
                case 1: s = std::sin(kTwoPi * f * t) > 0 ? 0.5 : -0.5; break;
                case 2:
                    v.noise = v.noise * 1664525u + 1013904223u;
                    // The top 24 bits scale to -1..1, then to -0.7..0.7.
                    s = (static_cast<double>(v.noise >> 8) / 8388608.0 - 1) * 0.7;
                    break;
                // The pitch starts at 1.5 f, reaches zero at three quarters of the length and
                // climbs back to 0.5 f as the fade ends.
                default: s = std::sin(kTwoPi * f * t * (1.5 - t / v.tone.seconds)); break;
            }
            // The 0.3 leaves headroom: three voices at full gain sum to at most 0.9, and the clamp
            // below catches larger sums.
            out[i] += static_cast<float>(s * left * attack * v.gain * 0.3);
        }
    }
    std::erase_if(me.voices_, [](const Voice& v) { return v.phase >= v.tone.seconds; });
    for (int i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace hc
