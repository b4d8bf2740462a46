// Engine core costs: per-frame dispatch, sequence wake-ups, searches, world
// transforms and unloading a scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace hc::bench {
namespace {

// A component with a trivial per-frame step.
class Ticker : public Component {
public:
    void onFrame() override { ++count; }
    std::uint64_t count = 0;
};
const Registration<Ticker> tickerReg("BenchTicker", nullptr);

// A component whose sequence waits for one frame per step, `steps` times.
class Sleeper : public Component {
public:
    Sequence nap(int steps) {
        for (int i = 0; i < steps; ++i) co_await wait(0);
    }
};
const Registration<Sleeper> sleeperReg("BenchSleeper", nullptr);

// One frame of `n` components with a trivial step. Only the scene's walk of
// the per-frame list is timed, the rest of the frame is measured separately.
void BM_UpdateDispatch(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.scene().createObject("t");
        o.add<Ticker>();
        world.scene().enter(o);
    }
    world.frame();  // start them
    for (auto _ : state) world.scene().runFrameHooks();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

// `n` sequences, each waking once per measured resume pass.
void BM_SequenceResume(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    std::vector<Sleeper*> sleepers;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.scene().createObject("s");
        sleepers.push_back(&o.add<Sleeper>());
        world.scene().enter(o);
    }
    std::uint64_t frame = 1;
    for (Sleeper* s : sleepers) s->startSequence(s->nap(1 << 30), "nap");
    for (auto _ : state) {
        ++frame;
        world.scene().resumeSequences(frame, 0, 0);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SequenceResume)->Arg(10000);

// All active objects of a tag carried by 10 objects in a scene of `n`.
void BM_FindByTag(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.scene().createObject("o");
        o.setTag(i % (n / 10) == 0 ? "Enemy" : "Untagged");
        world.scene().enter(o);
    }
    for (auto _ : state) {
        auto found = world.scene().findAllWithTag("Enemy");
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindByTag)->Arg(1000)->Arg(10000)->Arg(100000);

// Fills `scene` with `n` entered root objects, a Ticker on each and every
// tenth a "Enemy"-tagged crate with a box collider; names repeat every 100.
void populate(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) {
        SceneObject& o = scene.createObject("o" + std::to_string(i % 100));
        o.add<Ticker>();
        if (i % 10 == 0) {
            o.setTag("Enemy");
            o.setPosition({static_cast<float>(i % 1000), 0, static_cast<float>(i / 1000)});
            o.add<BoxCollider>();
        }
    }
    scene.enterAll();
}

// Unloading a scene of `n` roots (hooks, handles, physics, freeing): linear in n.
void BM_UnloadScene(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(&world, "bench", -1, true);
        populate(*scene, n);
        state.ResumeTiming();
        scene->tearDown();
        scene.reset();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnloadScene)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Destroying half of `n` roots in one frame (every other one, tags and names
// shared): the removals at the end of the frame are linear too.
void BM_DestroyHalfInOneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(&world, "bench", -1, true);
        populate(*scene, n);
        std::vector<SceneObject*> doomed;
        for (std::size_t i = 0; i < scene->roots().size(); i += 2) doomed.push_back(scene->roots()[i].get());
        state.ResumeTiming();
        for (SceneObject* o : doomed) scene->destroy(*o);
        scene->endOfFrame(0);
        state.PauseTiming();
        scene->tearDown();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_DestroyHalfInOneFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Searches by name (first and active) and by class in a scene of `n` objects:
// they should not grow with the scene.
void BM_FindByName(benchmark::State& state) {
    World world;
    populate(world.scene(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.scene().findByName("o42"));
        benchmark::DoNotOptimize(world.scene().findActive("o43"));
    }
}
BENCHMARK(BM_FindByName)->Arg(1000)->Arg(100000);

void BM_FindAllOfAClass(benchmark::State& state) {
    World world;
    populate(world.scene(), static_cast<int>(state.range(0)));
    SceneObject& o = world.scene().createObject("solo");
    o.add<Sleeper>();
    for (auto _ : state) {
        auto found = world.scene().findAll<Sleeper>();
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindAllOfAClass)->Arg(1000)->Arg(100000);

// The world position of an object 8 levels deep: read again unchanged (the
// cache), and after its root moved (worked out once per move).
void BM_WorldPositionDeep(benchmark::State& state) {
    World world;
    SceneObject* o = &world.scene().createObject("root");
    SceneObject* root = o;
    for (int i = 0; i < 8; ++i) {
        o = &world.scene().createObject("c", o);
        o->setLocalPosition({1, 0, 0});
        o->setLocalEulerAngles({0, 10, 0});
    }
    const bool moveRoot = state.range(0) != 0;
    float x = 0;
    for (auto _ : state) {
        if (moveRoot) root->setLocalPosition({x += 0.001f, 0, 0});
        benchmark::DoNotOptimize(o->position());
    }
}
BENCHMARK(BM_WorldPositionDeep)->Arg(0)->Arg(1);

}  // namespace
}  // namespace hc::bench
