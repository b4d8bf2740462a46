// One frame of play in a mission scene with its full population: the opening
// played to the card, play pressed, then a minute of the street with the
// enemies released and chasing the hero before frames are timed.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace hc::bench {
namespace {

// The first pressable button bound to `operation`, or null.
Button* pressable(World& world, const char* operation) {
    for (Button* b : world.scene().findAll<Button>())
        if (b->operationName() == operation && b->pressable()) return b;
    return nullptr;
}

void BM_MissionFrame(benchmark::State& state) {
    FlagRegistry::instance().restoreAll();
    World world;
    const int scene = static_cast<int>(state.range(0));
    if (!world.loadScene(scene) || !world.loadErrors().empty()) {
        state.SkipWithError("the scene does not load");
        return;
    }
    // The opening, up to the mission card (at most a minute).
    Button* play = nullptr;
    for (int f = 0; f < 3600 && !(play = pressable(world, "Btn_Play")); ++f) world.frame();
    if (play) play->press();
    for (int f = 0; f < 3600; ++f) world.frame();
    for (auto _ : state) world.frame();
    state.counters["objects"] = static_cast<double>(world.scene().allObjects().size());
}
BENCHMARK(BM_MissionFrame)->Arg(3)->Arg(17)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hc::bench
