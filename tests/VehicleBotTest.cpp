// The built-in player in the vehicles of the shipped missions: in the army
// depot it gets into the tank through the door button, fires the tank's beam
// into enemies (they lose life to it), gets out with the leave button and
// wins the mission on foot.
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

namespace hc::test {
namespace {

constexpr int kDepotScene = 16;

// What the tank went through in one bot run, frame by frame.
struct TankLog {
    int seatedFrames = 0;     // the tank driven, the hero out of sight
    int beamFrames = 0;       // the gun's beam drawn
    int beamOnEnemy = 0;      // frames the beam's ray rested on an enemy
    int enemyLifeLost = 0;    // life points enemies lost while the hero sat in the tank
    bool gotOut = false;      // after driving: the parked tank back, the hero on foot, the tank gone
    bool movedOrTurned = false;
};

TEST(VehicleBot, InTheDepotTheBotFiresTheTankIntoEnemiesGetsOutAndWins) {
    FlagRegistry::instance().restoreAll();
    WorldOptions o;
    o.seed = 1;
    auto world = std::make_unique<World>(o);
    ASSERT_TRUE(world->loadScene(kDepotScene));
    ASSERT_TRUE(world->loadErrors().empty()) << world->loadErrors().front();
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
            if (seated && life.count(id) && e->enemylifecount < life[id]) log.enemyLifeLost += life[id] - e->enemylifecount;
            life[id] = e->enemylifecount;
        }
        if (log.seatedFrames > 0 && !t->activeInHierarchy() && h->activeInHierarchy() && p->activeInHierarchy())
            log.gotOut = true;
    };
    PlayOptions options;
    options.bot = true;
    options.seed = 1;
    std::ostringstream out;
    const HeadlessPlay::Result r = HeadlessPlay::play(*world, options, out, watch);

    EXPECT_EQ(r.outcome, "success") << out.str();
    EXPECT_GT(log.seatedFrames, 60) << "the bot pressed the tank's door button and drove it";
    EXPECT_TRUE(log.movedOrTurned) << "the tank was steered on its stick";
    EXPECT_GT(log.beamFrames, 60) << "at least one full beam";
    EXPECT_GT(log.beamOnEnemy, 0) << "the beam was aimed at an enemy";
    EXPECT_GT(log.enemyLifeLost, 5) << "enemies lost life to the beam";
    EXPECT_TRUE(log.gotOut) << "the leave button put the hero back on foot";
}

}  // namespace
}  // namespace hc::test
