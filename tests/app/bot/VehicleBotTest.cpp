// The built-in player in the vehicles of the shipped missions: in the army
// depot it gets into the tank through the door button, fires the tank's beam
// into enemies (they lose life to it), gets out with the leave button and
// wins the mission on foot; put beside the helicopter parked on a roof of
// level 1, it flies it over the town onto the landing pad and wins 6.01 s
// after touching down.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "app/HeadlessPlay.h"
#include "enemies/EnemyController.h"
#include "hero/TargetDefiner.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Line.h"
#include "tests/BotRunSupport.h"
#include "vehicles/HelicopterController.h"

namespace hc::test {
namespace {

constexpr int kDepotScene = 16;
constexpr int kHelipadScene = 3;

HeadlessPlay::Result botPlay(World& world, std::uint32_t seed, std::ostream& out, const HeadlessPlay::Watcher& watch) {
    PlayOptions options = botOptions(seed);
    options.story = true;
    return HeadlessPlay::play(world, options, out, watch);
}

// What the tank went through in one bot run, frame by frame.
struct TankLog {
    int seatedFrames = 0;   // the tank driven, the hero out of sight
    int beamFrames = 0;     // the gun's beam drawn
    int beamOnEnemy = 0;    // frames the beam's ray rested on an enemy
    int enemyLifeLost = 0;  // life points enemies lost while the hero sat in the tank
    bool gotOut = false;    // after driving: the parked tank back, the hero on foot, the tank gone
    bool movedOrTurned = false;
};

TEST(VehicleBot, InTheDepotTheBotFiresTheTankIntoEnemiesGetsOutAndWins) {
    auto world = seededScene(kDepotScene, 1);
    Scene& scene = world->scene();
    SceneObject* tank = scene.findByName("Tank");
    SceneObject* parked = scene.findByName("ParkedTank");
    SceneObject* hero = scene.findByName("Hero Player");
    SceneObject* gun = scene.findByPath("Tank/Gun");
    ASSERT_TRUE(tank && parked && hero && gun);
    const ObjectRef tankRef = tank->ref(), parkedRef = parked->ref(), heroRef = hero->ref(), gunRef = gun->ref();
    const Vec3 parkedAt = parked->position();

    TankLog log;
    std::map<std::uint64_t, int> life;  // each enemy's life at the last frame
    const auto watch = [&](World& w) {
        SceneObject* t = tankRef.get();
        SceneObject* h = heroRef.get();
        SceneObject* p = parkedRef.get();
        if (!t || !h || !p) return;
        const bool seated = t->activeInHierarchy() && !h->activeInHierarchy();
        if (seated) {
            ++log.seatedFrames;
            if (glm::distance(t->position(), parkedAt) > 0.5f || std::fabs(wrapAngle(t->eulerAngles().y)) > 2)
                log.movedOrTurned = true;
            const SceneObject* g = gunRef.get();
            if (const Line* beam = g ? g->get<Line>() : nullptr; beam && beam->enabled()) ++log.beamFrames;
            if (const TargetDefiner* ray = g ? g->get<TargetDefiner>() : nullptr; ray && ray->enabled() && ray->hit)
                if (const SceneObject* target = ray->hit->object.get();
                    target && (target->compareTag("Enemy") || target->compareTag("BEnemy")))
                    ++log.beamOnEnemy;
        }
        for (EnemyController* e : w.scene().findAll<EnemyController>()) {
            const std::uint64_t id = e->object().serial();
            if (seated && life.count(id) && e->enemylifecount < life[id])
                log.enemyLifeLost += life[id] - e->enemylifecount;
            life[id] = e->enemylifecount;
        }
        if (log.seatedFrames > 0 && !t->activeInHierarchy() && h->activeInHierarchy() && p->activeInHierarchy())
            log.gotOut = true;
    };
    std::ostringstream out;
    const HeadlessPlay::Result r = botPlay(*world, 1, out, watch);

    EXPECT_EQ(r.outcome, "success") << out.str();
    EXPECT_GT(log.seatedFrames, 60) << "the bot pressed the tank's door button and drove it";
    EXPECT_TRUE(log.movedOrTurned) << "the tank was steered on its stick";
    EXPECT_GT(log.beamFrames, 60) << "at least one full beam";
    EXPECT_GT(log.beamOnEnemy, 0) << "the beam was aimed at an enemy";
    EXPECT_GT(log.enemyLifeLost, 5) << "enemies lost life to the beam";
    EXPECT_TRUE(log.gotOut) << "the leave button put the hero back on foot";
}

TEST(VehicleBot, PutBesideTheParkedHelicopterTheBotFliesItOntoThePadAndWins) {
    auto world = seededScene(kHelipadScene, 1);
    Scene& scene = world->scene();
    SceneObject* hero = scene.findByName("Hero Player");
    SceneObject* heli = scene.findByName("Helicopter");
    SceneObject* parked = scene.findByName("ParkedHelicopter");
    ASSERT_TRUE(hero && heli && parked);
    // The roof the helicopter stands on is where it takes off from: the downward
    // look must take it for ground, or lifting off crashes it.
    const SceneObject* roofTop = scene.findByPath("Blocks/Block 4/Block");
    ASSERT_NE(roofTop, nullptr);
    EXPECT_TRUE(roofTop->compareTag("ground"));
    const ObjectRef heroRef = hero->ref(), heliRef = heli->ref();
    const Vec3 roof = parked->position();

    bool placed = false, flew = false;
    float highest = 0;
    double touchedPad = -1, successAt = -1;
    const auto watch = [&](World& w) {
        SceneObject* h = heroRef.get();
        SceneObject* c = heliRef.get();
        if (!h || !c) return;
        // The set-up: once play shows the hero, he stands on the roof beside the helicopter.
        if (!placed && h->activeInHierarchy()) {
            h->setPosition(roof + Vec3(2, 0, 0));
            placed = true;
        }
        if (c->activeInHierarchy()) {
            flew = flew || glm::distance(c->position(), roof) > 2;
            highest = std::max(highest, c->position().y);
            const HelicopterController* rays = c->get<HelicopterController>();
            const auto onPad = [](const std::optional<RayHit>& r) {
                return r && r->object.get() && r->object.get()->compareTag("landingcols");
            };
            if (rays && touchedPad < 0 &&
                (onPad(rays->hit) || onPad(rays->lefthit) || onPad(rays->righthit) || onPad(rays->backhit)))
                touchedPad = w.time().time;
        }
        if (successAt < 0 && HeadlessPlay::outcome(w.scene()) == "success") successAt = w.time().time;
    };
    std::ostringstream out;
    const HeadlessPlay::Result r = botPlay(*world, 1, out, watch);

    EXPECT_EQ(r.outcome, "success") << out.str();
    EXPECT_TRUE(flew) << "the bot got in through the door button and flew";
    EXPECT_GT(highest, 20.0f) << "it climbed above the roofs";
    ASSERT_GE(touchedPad, 0) << "it came down onto the pad";
    EXPECT_NEAR(successAt - touchedPad, 6.01, 0.05) << "the success dialog 6.01 s after touching down";
}

}  // namespace
}  // namespace hc::test
