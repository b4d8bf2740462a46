// One look of the built-in player (what the screen and the main camera show,
// turned into its view) in a mission scene with its full population: the
// opening played to the card, play pressed, then a minute of the street with
// the enemies released and chasing the hero before looks are timed.
#include <benchmark/benchmark.h>

#include "app/bot/BotPerception.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace hc::bench {
namespace {

void BM_BotLook(benchmark::State& state) {
    FlagRegistry::instance().restoreAll();
    World world;
    if (!world.loadScene(static_cast<int>(state.range(0))) || !world.loadErrors().empty()) {
        state.SkipWithError("the scene does not load");
        return;
    }
    const auto play = [&]() -> Button* {
        for (Button* b : world.scene().findAll<Button>())
            if (b->operationName() == "Btn_Play" && b->pressable()) return b;
        return nullptr;
    };
    Button* button = nullptr;
    for (int f = 0; f < 3600 && !(button = play()); ++f) world.frame();
    if (button) button->press();
    for (int f = 0; f < 3600; ++f) world.frame();
    BotPerception eyes;
    std::size_t figures = 0;
    for (auto _ : state) {
        const BotView view = eyes.look(world);
        figures = view.figures.size();
        benchmark::DoNotOptimize(view.figures.data());
    }
    state.counters["figures"] = static_cast<double>(figures);
}
BENCHMARK(BM_BotLook)->Arg(3)->Arg(16)->Arg(17)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hc::bench
