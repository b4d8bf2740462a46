#pragma once
// Makes the game's sound plays audible: each play the Audio service records
// becomes a short generated voice (its timbre and pitch chosen from the clip
// name, so the same clip always sounds the same), mixed on SDL's audio
// device at the listener volume times the play's volume, pitched and sped by
// the time scale (silent while time stands still). Without an audio device
// the game stays silent and says so in one line (the sound libraries' own
// messages are kept off the terminal).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hc {

class Scene;
class World;

class WindowAudio {
public:
    WindowAudio();
    ~WindowAudio();
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;

    // Once a frame: starts a voice for every play recorded since the last call.
    void update(World& world);

    // One generated sound: frequency (Hz), length (s), shape.
    struct Tone {
        float frequency = 440, seconds = 0.2f;
        int shape = 0;  // 0 sine, 1 square, 2 noise burst, 3 falling sweep
    };
    // The tone a clip sounds as (the same name, the same tone).
    [[nodiscard]] static Tone toneFor(const std::string& clip);
    // The window's own sound of the hero being hurt.
    static constexpr Tone kHurt{150, 0.22f, 3};
    // Plays `tone` at `gain` (0..1) now, beside the game's plays.
    void cue(const Tone& tone, float gain);

private:
    void open();  // the audio device, when there is one
    struct Voice {
        Tone tone;
        float gain = 1;    // 0..1
        double phase = 0;  // seconds into the voice (of the voice's own time)
        std::uint32_t noise = 1;
    };
    static void mix(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    std::vector<Voice> voices_;  // guarded by the device lock
    float speed_ = 1;            // the time scale, guarded by the device lock
    const Scene* scene_ = nullptr;
    std::size_t voiced_ = 0;  // plays of scene_ already voiced
};

}  // namespace hc
