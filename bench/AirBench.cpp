// One frame of air combat: the game's larger air-combat scene (fifteen
// anti-aircraft guns firing flak, four enemy fighters, the player's aircraft
// with its radar and indicator) in the middle of the battle, with the player
// firing its guns all the time, so rounds, shells, blasts and hits are in the air.
#include <benchmark/benchmark.h>

#include "aircombat/DamageManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/flight/Projectile.h"
#include "platform/ui/Button.h"

namespace hc {
namespace {

constexpr int kAirScene = 21;

void pressAll(World& world, const char* operation) {
    for (Button* b : world.scene().findAll<Button>())
        if (b->operationName() == operation && b->pressable()) b->press();
}

void BM_AirCombatFrame(benchmark::State& state) {
    FlagRegistry::instance().restoreAll();
    World world;
    if (!world.loadScene(kAirScene)) {
        state.SkipWithError("the air-combat scene does not load");
        return;
    }
    // The player's aircraft lasts the whole measurement, so the battle does too.
    for (DamageManager* dm : world.scene().findAll<DamageManager>())
        if (dm->object().compareTag("Player")) dm->HP = 1 << 30;
    // Into the battle: the fighters close in and the guns start firing.
    for (int i = 0; i < 600; ++i) {
        if (i % 10 == 0) pressAll(world, "fire_func");
        world.frame();
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 10 == 0) pressAll(world, "fire_func");
        world.frame();
    }
    state.counters["projectiles"] = static_cast<double>(world.scene().findAll<Projectile>().size());
}
BENCHMARK(BM_AirCombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hc
