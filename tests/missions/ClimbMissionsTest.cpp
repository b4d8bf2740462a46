// The alarm of the shipped missions with the clip-animated rig: the hero
// walks into the "alarm" volume of his scene, which wakes exactly the
// waiting enemies that scene names (they come for him and count as kills),
// removes the decoys where enemies wake, and in scene 15 takes the alarm
// post away. In scene 3 only the alarm itself goes off.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "enemies/EnemyController.h"
#include "hero/HeroController.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

struct AlarmCase {
    int scene;
    std::set<int> woken;  // numbers of the waiting enemies the alarm brings into play
    bool decoysGo;
    bool postGoes;  // the alarm post itself is taken away
};

const AlarmCase kAlarms[] = {
    {3, {}, false, false},
    {4, {2, 3, 4}, true, false},
    {5, {2, 3, 4, 5}, true, false},
    {9, {2, 3, 4, 5, 6, 7}, true, false},
    {10, {2, 3, 4, 5, 6, 7}, true, false},
    {15, {1, 4, 5, 8}, true, true},
};

class MissionAlarm : public GameWorldFixtureOf<::testing::TestWithParam<AlarmCase>> {
protected:
    void SetUp() override {
        GameWorldFixtureOf::SetUp();
        ASSERT_TRUE(world->loadScene(GetParam().scene));
        ASSERT_TRUE(world->loadErrors().empty()) << world->loadErrors().front();
        for (int f = 0; f < 60 * 30 && !play(); ++f) world->frame();
        ASSERT_NE(play(), nullptr) << "the mission card's play button";
        play()->press();
        for (int f = 0; f < 5; ++f) world->frame();
    }
    Button* play() {
        for (Button* b : world->scene().findAll<Button>())
            if (b->operationName() == "Btn_Play" && b->pressable()) return b;
        return nullptr;
    }
    SceneObject* named(const std::string& name) { return world->scene().findByName(name); }
    SceneObject& hero() { return *world->scene().findWithTag("Player"); }
    void seconds(double s) {
        for (int f = 0; f < static_cast<int>(s * 60); ++f) world->frame();
    }
};

TEST_P(MissionAlarm, WakesExactlyTheScenesOwnEnemies) {
    const AlarmCase& c = GetParam();
    SceneObject* volume = named("alarm");
    ASSERT_NE(volume, nullptr);
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(named("Enemy" + std::to_string(n))->activeSelf()) << n << " waits";

    // Walked into, not called: the hero is put down beside the post and the physics finds the volume.
    hero().setPosition(volume->position() + Vec3(0, -0.9f, 0));
    seconds(0.3);
    EXPECT_FALSE(volume->activeSelf()) << "the volume goes with the alarm";
    EXPECT_TRUE(named("WarningSound")->activeSelf());
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(named("Enemy" + std::to_string(n))->activeSelf(), c.woken.count(n) == 1) << "Enemy" << n;
    for (const char* decoy : {"Enemy1fake", "Enemy2fake", "Enemy3fake"})
        EXPECT_EQ(named(decoy)->activeSelf(), !c.decoysGo) << decoy;
    EXPECT_EQ(named("AlarmBox")->activeSelf(), !c.postGoes);
    if (c.woken.empty()) return;

    // The woken come for the hero, who steps away from the post, and each counts as a kill.
    SceneObject* first = named("Enemy" + std::to_string(*c.woken.begin()));
    const Vec3 away = volume->position() + Vec3(0, -0.9f, 12);
    hero().setPosition(away);
    seconds(0.1);
    const float before = glm::distance(first->position(), hero().position());
    seconds(2);
    EXPECT_LT(glm::distance(first->position(), hero().position()), before - 3) << "it chases";
    const int kills = HeroController::KilledEnemyCount;
    first->get<EnemyController>()->enemylifecount = 0;
    seconds(0.2);
    EXPECT_EQ(HeroController::KilledEnemyCount, kills + 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MissionAlarm, ::testing::ValuesIn(kAlarms),
                         [](const ::testing::TestParamInfo<AlarmCase>& i) {
                             return "scene" + std::to_string(i.param.scene);
                         });

}  // namespace
}  // namespace hc::test
