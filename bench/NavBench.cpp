// Navigation costs: building a city-sized mesh, and a crowd of enemies
// chasing the hero (every agent re-targeted every frame, one update a frame).
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"

namespace hc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// A square ground of `size` m with `buildings` boxes of 8..30 m scattered on it.
NavGeometry city(float size, int buildings, unsigned seed) {
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, {size / 2, 0.5f, size / 2}, kNoRotation, true);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> where(-size / 2 + 20, size / 2 - 20);
    std::uniform_real_distribution<float> half(4, 15);
    std::uniform_real_distribution<float> height(6, 60);
    std::uniform_real_distribution<float> yaw(0, 3.14159f);
    for (int i = 0; i < buildings; ++i) {
        const float h = height(rng);
        g.addBox({where(rng), h / 2, where(rng)}, {half(rng), h / 2, half(rng)},
                 glm::angleAxis(yaw(rng), glm::vec3(0, 1, 0)), false);
    }
    return g;
}

// A kilometre-square city of 300 buildings; Arg = build threads.
void BM_NavMeshBuildCity(benchmark::State& state) {
    const NavGeometry g = city(1000.0f, 300, 7);
    NavBuildSettings settings;
    settings.buildThreads = static_cast<int>(state.range(0));
    int tiles = 0, polygons = 0;
    for (auto _ : state) {
        NavBuildResult r = NavMesh::build(g, settings);
        if (!r.ok()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        tiles = r.mesh->tileCount();
        polygons = r.mesh->polygonCount();
        benchmark::DoNotOptimize(r.mesh);
    }
    state.counters["tiles"] = tiles;
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildCity)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Enemies spread over a 240 m square (bare, or with `buildings`), all
// chasing the hero, who runs a 30 m circle at 6 m/s round the middle.
class Chase {
public:
    Chase(int agents, int buildings) {
        NavBuildResult r = NavMesh::build(city(240.0f, buildings, 3));
        if (!r.ok()) return;
        crowd_ = std::make_unique<NavCrowd>(r.mesh, 2048);
        AgentParams params;
        params.maxSpeed = 4.5f;
        params.stoppingDistance = 1.5f;
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> where(-110, 110);
        while (static_cast<int>(ids_.size()) < agents) {
            const NavAgentResult added = crowd_->add({where(rng), 0, where(rng)}, params);
            if (added.ok()) ids_.push_back(added.id);
        }
    }
    [[nodiscard]] bool ready() const { return crowd_ != nullptr; }

    // One game frame: the hero moves, every enemy re-targets, the crowd steps.
    void frame() {
        time_ += kFrame;
        const float angle = time_ * 6.0f / 30.0f;
        const glm::vec3 hero{30.0f * std::cos(angle), 0, 30.0f * std::sin(angle)};
        for (AgentId id : ids_) crowd_->setDestination(id, hero);
        crowd_->update(kFrame);
    }
    void retargetOnly() {
        time_ += kFrame;
        const float angle = time_ * 6.0f / 30.0f;
        const glm::vec3 hero{30.0f * std::cos(angle), 0, 30.0f * std::sin(angle)};
        for (AgentId id : ids_) crowd_->setDestination(id, hero);
    }
    [[nodiscard]] int arrived() const {
        int n = 0;
        for (AgentId id : ids_) n += crowd_->hasArrived(id) ? 1 : 0;
        return n;
    }

private:
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<AgentId> ids_;
    float time_ = 0.0f;
};

// Measured after 5 s of chasing, once every path is planned and the crowd closes in.
void runChase(benchmark::State& state, int buildings) {
    Chase chase(static_cast<int>(state.range(0)), buildings);
    if (!chase.ready()) {
        state.SkipWithError("the benchmark ground did not build");
        return;
    }
    for (int i = 0; i < 300; ++i) chase.frame();
    for (auto _ : state) chase.frame();
    state.counters["arrived"] = chase.arrived();
}

// On a bare floor. Arg = agents.
void BM_CrowdUpdate(benchmark::State& state) { runChase(state, 0); }
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(600);

// Among 40 buildings: longer paths round them, walls to steer clear of. Arg = agents.
void BM_CrowdUpdateCity(benchmark::State& state) { runChase(state, 40); }
BENCHMARK(BM_CrowdUpdateCity)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(600);

// The re-targeting part of a frame alone: every agent told the hero moved.
void BM_CrowdRetarget(benchmark::State& state) {
    Chase chase(static_cast<int>(state.range(0)), 0);
    if (!chase.ready()) {
        state.SkipWithError("the benchmark ground did not build");
        return;
    }
    for (int i = 0; i < 300; ++i) chase.frame();
    for (auto _ : state) chase.retargetOnly();
}
BENCHMARK(BM_CrowdRetarget)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
}  // namespace hc
