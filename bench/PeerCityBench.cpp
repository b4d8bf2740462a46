// The peer's city, built from the game's own templates: whole game frames of
// a mission street with N enemies, 40 citizens and 20 traffic cars, measured
// the way the peer measures its own frame (bench/peer.sh runs both).
//
// The world, as the peer's README gives it: a 200 m ground; 60 buildings of
// 15 x 15 m (10 to 40 m tall) on an 8 x 8 block grid of 25 m pitch with
// 10 m streets, the central 2 x 2 blocks left open as a plaza; the hero
// walking a 40 m square loop round the plaza at 2 m/s; N enemies of the
// "Enemy" template placed at random on the streets and the plaza of the
// central 120 m, at least 8 m from the hero; 40 citizens of the
// "CitizenOnRoute" template on six-point street routes at 1.4 m/s; 20 cars of
// the traffic templates circling blocks (two on each of eight loops round
// 2 x 2 block groups, four on the ring road). The navigation mesh is built
// by Recast from the ground and the buildings, as for any scene.
//
// What the game's own rules make different from the peer: enemies chase only
// within 30 m of the hero (the others stand), at their template's 3.5 m/s;
// they steer round each other with the crowd's avoidance instead of a
// nearest-four push; citizens and cars follow their routes by their
// look-ahead rule; physics steps at 50 Hz under 60 Hz frames.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "hero/herohealth.h"
#include "platform/animation/Animator.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"

namespace hc {
namespace {

constexpr int kBlocks = 8;
constexpr float kPitch = 25.0f;
constexpr float kHalfBuilding = 7.5f;
constexpr int kCitizens = 40;
constexpr float kHeroSpeed = 2.0f;
constexpr float kCitizenSpeed = 1.4f;
constexpr float kCarSpeed = 8.0f;
// As the peer: the seed of its world and its frames.
constexpr unsigned kSeed = 20261223;
constexpr int kWarmUp = 120;
constexpr int kMeasured = 600;

float blockCentre(int i) { return -100.0f + kPitch * (static_cast<float>(i) + 0.5f); }
// Street centre lines between the blocks: -75, -50, ..., 75.
float street(int k) { return -100.0f + kPitch * static_cast<float>(k + 1); }

bool hasBuilding(int i, int j) {
    return i >= 0 && j >= 0 && i < kBlocks && j < kBlocks && !((i == 3 || i == 4) && (j == 3 || j == 4));
}

// Whether (x, z) lies in a building footprint grown by `margin`.
bool inBuilding(float x, float z, float margin) {
    const int i = static_cast<int>(std::floor((x + 100.0f) / kPitch));
    const int j = static_cast<int>(std::floor((z + 100.0f) / kPitch));
    if (!hasBuilding(i, j)) return false;
    return std::abs(x - blockCentre(i)) < kHalfBuilding + margin &&
           std::abs(z - blockCentre(j)) < kHalfBuilding + margin;
}

struct Point {
    float x, z;
};

std::string at(Point p, float y = 0) {
    std::ostringstream s;
    s << '[' << p.x << ", " << y << ", " << p.z << ']';
    return s.str();
}

// Overrides that lay a route template's waypoints (4 in the template, more
// added) on `points`, starting from `first`, with the walker placed on it.
std::string routeOverrides(const std::string& walker, const std::vector<Point>& points, std::size_t first) {
    std::ostringstream s;
    s << R"({"path": ")" << walker << R"(", "position": )" << at(points[first]) << "}";
    std::string extra;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Point p = points[(first + k) % points.size()];
        const std::string name = "Waypoint" + std::to_string(k);
        if (k < 4) {
            s << R"(, {"path": "Route/)" << name << R"(", "position": )" << at(p) << "}";
        } else {
            extra += std::string(extra.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "position": )" + at(p) +
                     "}";
        }
    }
    if (!extra.empty()) s << R"(, {"path": "Route", "children": [)" << extra << "]}";
    return s.str();
}

class PeerCity {
public:
    explicit PeerCity(int enemies) {
        FlagRegistry::instance().restoreAll();
        ContentLoader loader(&world_.templates());
        std::vector<SceneObject*> roots;
        const auto errors = loader.loadText(world_.scene(), content(enemies), "bench/peer-city.json", &roots);
        if (!errors.empty()) {
            error_ = errors.front().toString();
            return;
        }
        for (SceneObject* r : roots) world_.scene().enter(*r);
        hero_ = world_.scene().findWithTag("Player");
        if (SceneObject* camera = world_.scene().findWithTag("MainCamera")) health_ = camera->get<herohealth>();
        walker_ = hero_ ? hero_->get<CharacterController>() : nullptr;
        if (!walker_ || !health_) {
            error_ = "the hero or the main camera did not load";
            return;
        }
        frame();
    }
    [[nodiscard]] const std::string& error() const { return error_; }

    void frame() {
        // The loop round the plaza, corner to corner.
        const Vec3 p = hero_->position();
        Vec3 to(kLoop[corner_].x - p.x, 0, kLoop[corner_].z - p.z);
        if (glm::dot(to, to) < 0.25f) {
            corner_ = (corner_ + 1) % kLoop.size();
            to = Vec3(kLoop[corner_].x - p.x, 0, kLoop[corner_].z - p.z);
        }
        walker_->simpleMove(glm::dot(to, to) > 0 ? glm::normalize(to) * kHeroSpeed : Vec3(0));
        world_.frame();
        // A crowd's attacks would end the hero within seconds: keep him alive.
        health_->lifecount = 1e9f;
    }

    struct Sanity {
        double meanDistance = 0;
        int attacking = 0;
    };
    [[nodiscard]] Sanity sanity() {
        Sanity s;
        const auto enemies = world_.scene().findAllWithTag("Enemy");
        for (SceneObject* e : enemies) {
            s.meanDistance += glm::distance(e->position(), hero_->position());
            if (const Animator* a = e->get<Animator>(); a && a->isState("attack")) ++s.attacking;
        }
        if (!enemies.empty()) s.meanDistance /= static_cast<double>(enemies.size());
        return s;
    }

private:
    static constexpr std::array<Point, 4> kLoop{{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}};

    static std::string content(int enemies) {
        std::mt19937 rng(kSeed);
        std::ostringstream s;
        s << R"({"objects": [)";
        s << R"({"include": "DistrictGround", "position": [0, -0.5, 0], "scale": [200, 1, 200]})";
        for (int i = 0; i < kBlocks; ++i)
            for (int j = 0; j < kBlocks; ++j) {
                if (!hasBuilding(i, j)) continue;
                const float h = 10.0f + 5.0f * static_cast<float>((i * 3 + j * 5) % 7);
                s << R"(, {"include": "Building", "position": )" << at({blockCentre(i), blockCentre(j)})
                  << R"(, "scale": [15, )" << h << ", 15]}";
            }
        s << R"(, {"name": "MainCamera", "tag": "MainCamera", "position": [0, 30, -40],)"
          << R"( "components": [{"class": "GameDialogs"}, {"class": "herohealth"}]})";
        // The hero walks by the benchmark's hand, not by a stick.
        s << R"(, {"include": "Hero", "position": )" << at(kLoop[0])
          << R"(, "overrides": [{"class": "JoystickCharacterDriver", "enabled": false}]})";

        std::uniform_real_distribution<float> central(-60, 60);
        for (int placed = 0; placed < enemies;) {
            const Point p{central(rng), central(rng)};
            if (inBuilding(p.x, p.z, 1.0f) || std::hypot(p.x - kLoop[0].x, p.z - kLoop[0].z) < 8.0f) continue;
            s << R"(, {"include": "Enemy", "position": )" << at(p) << "}";
            ++placed;
        }

        // Citizens: a rectangle round two blocks, 2-4 m in from the street centre lines.
        std::uniform_int_distribution<int> column(0, 4), row(0, 5), start(0, 5);
        std::uniform_real_distribution<float> insetOf(2.0f, 4.0f);
        for (int c = 0; c < kCitizens; ++c) {
            const int k = column(rng), m = row(rng);
            const float inset = insetOf(rng);
            const float x0 = street(k) + inset, x1 = street(k + 1), x2 = street(k + 2) - inset;
            const float z0 = street(m) + inset, z1 = street(m + 1) - inset;
            const std::vector<Point> route{{x0, z0}, {x1, z0}, {x2, z0}, {x2, z1}, {x1, z1}, {x0, z1}};
            s << R"(, {"include": "CitizenOnRoute", "overrides": [)"
              << routeOverrides("Citizen", route, static_cast<std::size_t>(start(rng)))
              << R"(, {"path": "Citizen", "class": "CharterScript", "speed": )" << kCitizenSpeed << "}]}";
        }

        // Cars: two on the inner lane of each loop round a 2 x 2 block group, four on the ring road.
        std::vector<std::pair<std::vector<Point>, int>> loops;
        for (int k : {0, 2, 4})
            for (int m : {0, 2, 4}) {
                if (k == 2 && m == 2) continue;
                const float a = street(k) + 2.5f, b = street(k + 2) - 2.5f;
                const float c = street(m) + 2.5f, d = street(m + 2) - 2.5f;
                loops.push_back({{{a, c}, {b, c}, {b, d}, {a, d}}, 2});
            }
        const float o = street(6) + 2.5f;
        loops.push_back({{{-o, -o}, {-o, o}, {o, o}, {o, -o}}, 4});
        int car = 0;
        for (const auto& [route, count] : loops)
            for (int n = 0; n < count; ++n, ++car) {
                // Every other car is the Hummer (its template names the car "Hummer").
                const bool hummer = car % 2 == 1;
                const std::string body = hummer ? "Hummer" : "TrafficCar";
                s << R"(, {"include": ")" << (hummer ? "HummerOnRoute" : "TrafficCarOnRoute") << R"(", "overrides": [)"
                  << routeOverrides(body, route, static_cast<std::size_t>(n * 4 / count % 4)) << R"(, {"path": ")"
                  << body << R"(", "class": "CharterScript", "speed": )" << kCarSpeed << "}]}";
            }
        s << "]}";
        return s.str();
    }

    World world_;
    SceneObject* hero_ = nullptr;
    CharacterController* walker_ = nullptr;
    herohealth* health_ = nullptr;
    std::size_t corner_ = 1;
    std::string error_;
};

// Whole frames after the peer's warm-up; besides the mean, the median frame
// (the figure the peer prints) and what the crowd is doing. Arg = enemies.
void BM_PeerCity(benchmark::State& state) {
    PeerCity city(static_cast<int>(state.range(0)));
    if (!city.error().empty()) {
        state.SkipWithError(city.error().c_str());
        return;
    }
    for (int i = 0; i < kWarmUp; ++i) city.frame();
    std::vector<double> frames;
    frames.reserve(kMeasured);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        city.frame();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    const PeerCity::Sanity s = city.sanity();
    state.counters["meanDistance"] = s.meanDistance;
    state.counters["attacking"] = s.attacking;
}
BENCHMARK(BM_PeerCity)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(kMeasured);

}  // namespace
}  // namespace hc
