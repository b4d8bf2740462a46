#pragma once
// The one random generator of the game, seeded by --seed, so a run with the
// same seed and frame step is the same frame for frame.
#include <cstdint>
#include <random>

#include "platform/core/Service.h"

namespace hc {

class Random : public Service {
public:
    explicit Random(World& world);
    void seed(std::uint32_t s) { engine_.seed(s); }
    // A float in [min, max] (both included).
    float range(float min, float max);
    // An int in [min, max) (max excluded); min when max <= min.
    int range(int min, int max);

private:
    std::mt19937 engine_;
};

// Shorthand for World::current().service<Random>().range(...).
float randomRange(float min, float max);
int randomRange(int min, int max);

}  // namespace hc
