// Engine core costs: per-frame dispatch, sequence wake-ups, tag searches.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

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

}  // namespace
}  // namespace hc::bench
