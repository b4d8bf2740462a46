// Ray casts through PhysicsWorld against the same query made on Bullet
// directly, over one scene of static boxes scattered across a city block.
// The layer should cost no more than a few percent over the raw query.
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr float kRayLength = 100.0f;
constexpr std::size_t kRayCount = 4096;  // power of two: cycled with a mask

struct Ray {
    glm::vec3 origin;
    glm::vec3 dir;  // unit
};

// Boxes of 0.5..4 m scattered over 200 x 30 x 200 m, and rays from random
// points in the same volume in random directions. Fixed seed: both benchmarks
// see identical scenes and queries.
struct Scene {
    std::vector<glm::vec3> centres;
    std::vector<glm::vec3> sizes;
    std::vector<Ray> rays;
};

Scene makeScene(std::size_t boxes) {
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<float> x(-100.0f, 100.0f);
    std::uniform_real_distribution<float> y(0.0f, 30.0f);
    std::uniform_real_distribution<float> size(0.5f, 4.0f);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    Scene s;
    for (std::size_t i = 0; i < boxes; ++i) {
        s.centres.emplace_back(x(rng), y(rng), x(rng));
        s.sizes.emplace_back(size(rng), size(rng), size(rng));
    }
    while (s.rays.size() < kRayCount) {
        const glm::vec3 d(gauss(rng), gauss(rng), gauss(rng));
        if (glm::dot(d, d) < 1e-4f) continue;
        s.rays.push_back({{x(rng), y(rng), x(rng)}, glm::normalize(d)});
    }
    return s;
}

void BM_Raycast(benchmark::State& state) {
    const Scene scene = makeScene(static_cast<std::size_t>(state.range(0)));
    hc::PhysicsWorld world;
    for (std::size_t i = 0; i < scene.centres.size(); ++i) {
        hc::BodyDef def;
        def.shape = hc::Shape::box({0, 0, 0}, scene.sizes[i]);
        def.position = scene.centres[i];
        def.user = i;
        (void)world.create(def);
    }
    world.step(0.02f);

    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        const Ray& ray = scene.rays[next++ & (kRayCount - 1)];
        const std::optional<hc::PhysicsRayHit> hit = world.raycast(ray.origin, ray.dir, kRayLength);
        benchmark::DoNotOptimize(hit);
        hits += hit.has_value() ? 1 : 0;
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(1000);

void BM_RaycastRawBullet(benchmark::State& state) {
    const Scene scene = makeScene(static_cast<std::size_t>(state.range(0)));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    // As PhysicsWorld configures its world: static bounds stay as inserted (exact),
    // rather than being refreshed every step with the contact margin added.
    world.setForceUpdateAllAabbs(false);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (std::size_t i = 0; i < scene.centres.size(); ++i) {
        const glm::vec3 half = scene.sizes[i] * 0.5f;
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform.setOrigin(btVector3(scene.centres[i].x, scene.centres[i].y, scene.centres[i].z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    world.stepSimulation(0.02f, 0, 0.02f);

    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        const Ray& ray = scene.rays[next++ & (kRayCount - 1)];
        const glm::vec3 end = ray.origin + ray.dir * kRayLength;
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
        benchmark::DoNotOptimize(cb.m_collisionObject);
        hits += cb.hasHit() ? 1 : 0;
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    for (const auto& body : bodies) world.removeRigidBody(body.get());
}
BENCHMARK(BM_RaycastRawBullet)->Arg(1000);

}  // namespace

// --- the physics of a scene --------------------------------------------------

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"

namespace {

// One physics step of a scene with `n` static boxes (a city block) and 20
// floating crates: the sync before the step visits only the moving bodies, so
// the static boxes cost nothing there; what still grows with `n` is the
// physics library's own pass over every collision object in its step.
void BM_SceneStepWithStaticCity(benchmark::State& state) {
    hc::World world;
    hc::Scene& scene = world.scene();
    const Scene city = makeScene(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < city.centres.size(); ++i) {
        hc::SceneObject& o = scene.createObject("b");
        o.setPosition(city.centres[i]);
        o.add<hc::BoxCollider>().size = city.sizes[i];
    }
    for (int i = 0; i < 20; ++i) {
        hc::SceneObject& o = scene.createObject("crate");
        o.setPosition({static_cast<float>(i) * 3.0f, 40.0f, 150.0f});
        o.add<hc::BoxCollider>();
        o.add<hc::PhysicsBody>().useGravity = false;
    }
    scene.enterAll();
    for (auto _ : state) scene.physics().step(0.02f);
}
BENCHMARK(BM_SceneStepWithStaticCity)->Arg(1000)->Arg(20000);

}  // namespace
