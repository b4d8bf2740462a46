#include "platform/core/Random.h"

#include "platform/core/World.h"

namespace hc {

Random::Random(World& world) : engine_(world.options().seed) {}

float Random::range(float min, float max) {
    // Our own mapping (not std::uniform_real_distribution, whose results differ
    // between standard libraries), so a seed gives the same run everywhere.
    const double u = static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());  // [0, 1]
    const double v = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * u;
    auto f = static_cast<float>(v);
    const float lo = min < max ? min : max, hi = min < max ? max : min;
    if (f < lo) f = lo;
    if (f > hi) f = hi;
    return f;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);  // 1 .. 2^32-1
    // Rejection sampling: no bias towards small values.
    const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
    std::uint64_t r = 0;
    do {
        r = engine_();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float randomRange(float min, float max) { return World::current().service<Random>().range(min, max); }

int randomRange(int min, int max) { return World::current().service<Random>().range(min, max); }

static const ServiceRegistration<Random> reg(50);

}  // namespace hc
