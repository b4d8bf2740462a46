#pragma once
// Frame timing as the logic sees it. Headless runs use a fixed frame step;
// the window front-end feeds real frame times.
#include <cstdint>

namespace hc {

struct Time {
    float deltaTime = 0;           // scaled seconds of this frame
    float unscaledDeltaTime = 0;   // real seconds of this frame
    float timeScale = 1;           // global time scale; 0 freezes waits and scaled motion
    float fixedDeltaTime = 0.02f;  // physics step, seconds
    double time = 0;               // scaled seconds since the scene loaded
    double unscaledTime = 0;       // unscaled seconds since the scene loaded
    double realtimeSinceStartup = 0;
    std::uint64_t frameCount = 0;  // frames run since program start
};

}  // namespace hc
