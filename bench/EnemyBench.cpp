// Street enemies at scale: whole game frames of a crowd of enemies chasing and
// attacking the hero among city buildings, and the navigation crowd's cost
// against the same agents driven straight on the library's crowd.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "flow/GameDialogs.h"
#include "hero/herohealth.h"
#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"

namespace hc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The hero goes round a circle of `radius` m about the middle at `speed` m/s.
glm::vec3 heroAt(float time, float radius, float speed) {
    const float angle = time * speed / radius;
    return {radius * std::cos(angle), 0, radius * std::sin(angle)};
}

// A mission district: 240 m of walkable ground, buildings kept out of the
// middle where the fight is, the hero walking about, the main camera with his
// health, and `enemies` enemies of the game's template around him.
class EnemyCity {
public:
    explicit EnemyCity(int enemies) {
        FlagRegistry::instance().restoreAll();
        Scene& s = world_.scene();
        box("Ground", {0, -0.5f, 0}, {240, 1, 240}, "walkable").setTag("ground");
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> where(-110, 110), half(4, 10), height(6, 40);
        for (int built = 0; built < 40;) {
            const glm::vec3 at{where(rng), 0, where(rng)};
            const glm::vec3 size{2 * half(rng), height(rng), 2 * half(rng)};
            if (std::hypot(at.x, at.z) < 40 + std::max(size.x, size.z)) continue;
            box("Building", {at.x, size.y / 2, at.z}, size, "obstacle");
            ++built;
        }
        SceneObject& camera = s.createObject("MainCamera");
        camera.setTag("MainCamera");
        camera.setPosition({0, 30, -40});
        camera.add<GameDialogs>();
        camera.add<herohealth>();
        s.enter(camera);
        hero_ = world_.instantiate(TemplateRef{"Hero"}, heroAt(0, kCircle, kPace), Quat(1, 0, 0, 0));
        std::uniform_real_distribution<float> near(-38, 38);
        for (int placed = 0; placed < enemies;) {
            const glm::vec3 at{near(rng), 0, near(rng)};
            if (std::hypot(at.x, at.z) > 38) continue;
            if (world_.instantiate(TemplateRef{"Enemy"}, at, Quat(1, 0, 0, 0))) ++placed;
        }
        world_.frame();
        // The drain of a whole crowd would end the hero in a second: keep him alive.
        if (herohealth* h = camera.get<herohealth>()) h->lifecount = 1e9f;
        health_ = camera.get<herohealth>();
    }
    [[nodiscard]] bool ready() const { return hero_ != nullptr; }

    void frame() {
        time_ += kFrame;
        hero_->setPosition(heroAt(time_, kCircle, kPace));
        world_.frame();
        if (health_) health_->lifecount = 1e9f;
    }
    [[nodiscard]] int attacking() {
        int n = 0;
        for (SceneObject* e : world_.scene().findAllWithTag("Enemy"))
            if (const Animator* a = e->get<Animator>(); a && a->isState("attack")) ++n;
        return n;
    }

private:
    // Slower than the enemies (3.5 m/s), so that they catch him up and attack.
    static constexpr float kCircle = 10;
    static constexpr float kPace = 1.5f;
    SceneObject& box(const char* name, glm::vec3 centre, glm::vec3 size, const char* navigation) {
        SceneObject& o = world_.scene().createObject(name);
        o.setPosition(centre);
        BoxCollider& b = o.add<BoxCollider>();
        b.size = size;
        b.navigation = navigation;
        world_.scene().enter(o);
        return o;
    }
    World world_;
    SceneObject* hero_ = nullptr;
    herohealth* health_ = nullptr;
    float time_ = 0;
};

// Whole game frames (physics, crowd, every component); measured after 5 s of
// chasing, once the crowd has closed in and the nearest enemies attack. Arg = enemies.
void BM_EnemyCrowd(benchmark::State& state) {
    EnemyCity city(static_cast<int>(state.range(0)));
    if (!city.ready()) {
        state.SkipWithError("the hero template did not load");
        return;
    }
    for (int i = 0; i < 300; ++i) city.frame();
    for (auto _ : state) city.frame();
    state.counters["attacking"] = city.attacking();
}
BENCHMARK(BM_EnemyCrowd)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(600);

// The agents of the navigation benchmark's crowd (BM_CrowdUpdate: a bare 240 m
// floor, the same seed, speed and stopping distance, the hero on a 30 m circle),
// driven straight on the library's crowd as a plain user of it would: a new
// target when the hero has moved a metre from the last one asked for, the target
// dropped within the stopping distance and taken up again past it.
class RawChase {
public:
    explicit RawChase(int agents) {
        NavGeometry g;
        g.addBox({0, -0.5f, 0}, {120, 0.5f, 120}, Quat(1, 0, 0, 0), true);
        NavBuildResult built = NavMesh::build(g);
        if (!built.ok()) return;
        mesh_ = built.mesh;
        query_.reset(dtAllocNavMeshQuery());
        crowd_.reset(dtAllocCrowd());
        if (!query_ || dtStatusFailed(query_->init(mesh_->detourMesh(), 2048)) || !crowd_ ||
            !crowd_->init(2048, 1.0f, mesh_->detourMesh())) {
            mesh_.reset();
            return;
        }
        dtObstacleAvoidanceParams avoid{};
        avoid.velBias = 0.5f;
        avoid.weightDesVel = 2.0f;
        avoid.weightCurVel = 0.75f;
        avoid.weightSide = 0.75f;
        avoid.weightToi = 2.5f;
        avoid.horizTime = 2.5f;
        avoid.gridSize = 33;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 1;
        crowd_->setObstacleAvoidanceParams(0, &avoid);
        dtCrowdAgentParams p{};
        p.radius = 0.4f;
        p.height = 1.8f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 4.5f;
        p.collisionQueryRange = p.radius * 8;
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> where(-110, 110);
        while (static_cast<int>(agents_.size()) < agents) {
            float pos[3] = {where(rng), 0, where(rng)};
            float snapped[3];
            dtPolyRef ref = 0;
            const float extents[3] = {2, 4, 2};
            if (dtStatusFailed(query_->findNearestPoly(pos, extents, crowd_->getFilter(0), &ref, snapped)) || !ref)
                continue;
            const int idx = crowd_->addAgent(snapped, &p);
            if (idx >= 0) agents_.push_back({idx, glm::vec3(1e9f), false});
        }
    }
    [[nodiscard]] bool ready() const { return mesh_ != nullptr; }

    void frame() {
        time_ += kFrame;
        const glm::vec3 hero = heroAt(time_, 30, 6);
        float target[3];
        dtPolyRef ref = 0;
        const float at[3] = {hero.x, hero.y, hero.z};
        const float extents[3] = {2, 4, 2};
        query_->findNearestPoly(at, extents, crowd_->getFilter(0), &ref, target);
        for (Agent& a : agents_) {
            const dtCrowdAgent* ag = crowd_->getAgent(a.index);
            const float toHero = std::hypot(ag->npos[0] - hero.x, ag->npos[2] - hero.z);
            if (toHero <= kStop) {
                if (!a.stopped) crowd_->resetMoveTarget(a.index);
                a.stopped = true;
                continue;
            }
            if (a.stopped && toHero < kStop + 0.3f) continue;
            if (!a.stopped && glm::distance(a.asked, hero) < 1.0f) continue;
            if (ref) crowd_->requestMoveTarget(a.index, ref, target);
            a.asked = hero;
            a.stopped = false;
        }
        crowd_->update(kFrame, nullptr);
    }

private:
    static constexpr float kStop = 1.5f;
    struct Agent {
        int index;
        glm::vec3 asked;
        bool stopped;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::vector<Agent> agents_;
    float time_ = 0;
};

// Measured like BM_CrowdUpdate: after 5 s of chasing. Arg = agents.
void BM_CrowdUpdateRawDetour(benchmark::State& state) {
    RawChase chase(static_cast<int>(state.range(0)));
    if (!chase.ready()) {
        state.SkipWithError("the benchmark ground did not build");
        return;
    }
    for (int i = 0; i < 300; ++i) chase.frame();
    for (auto _ : state) chase.frame();
}
BENCHMARK(BM_CrowdUpdateRawDetour)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace hc
