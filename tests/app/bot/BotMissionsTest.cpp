// The fifteen story missions (scenes 3 to 17) as shipped: each opening
// reaches the mission card within its scripted time, the play button starts
// the spawner and the timer, the built-in player wins the mission within its
// time limit (with the default seed and with at least 9 of seeds 1 to 10),
// and the mission is lost when the hero's health runs out, when a citizen is
// shot, and when the time is up.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessPlay.h"
#include "city/CitizensController.h"
#include "flow/TimeController.h"
#include "hero/herohealth.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

struct Mission {
    int scene;
    double opening;  // the opening's scripted length, s
    int kills;
};

// Openings as their sequences time them; kill targets by scene.
constexpr Mission kMissions[] = {
    {3, 9.1, 10},  {4, 9.1, 12},  {5, 9.8, 14},    {6, 8.8, 14},    {7, 8.8, 16},
    {8, 9.4, 16},  {9, 5.5, 18},  {10, 4.01, 20},  {11, 16.7, 22},  {12, 10, 25},
    {13, 9.0, 25}, {14, 7.0, 25}, {15, 0.001, 30}, {16, 0.001, 30}, {17, 0.001, 30},
};

class MissionScene : public GameWorldFixtureOf<::testing::TestWithParam<Mission>> {
protected:
    void SetUp() override {}  // each test starts its world with the seed it plays
    void start(std::uint32_t seed = 1) {
        WorldOptions o;
        o.seed = seed;
        GameWorldFixtureOf::start(o);
        ASSERT_TRUE(world->loadScene(GetParam().scene));
        ASSERT_TRUE(world->loadErrors().empty()) << world->loadErrors().front();
    }
    Button* play() {
        for (Button* b : world->scene().findAll<Button>())
            if (b->operationName() == "Btn_Play" && b->pressable()) return b;
        return nullptr;
    }
    // Runs the opening; returns the seconds until the card's play button could be pressed.
    double toCard() {
        for (int f = 1; f <= 60 * 30; ++f) {
            world->frame();
            if (play()) return f / 60.0;
        }
        return 1e9;
    }
    Component* onCamera(const char* cls) {
        SceneObject* camera = world->scene().findWithTag("MainCamera");
        return camera ? camera->getByName(cls) : nullptr;
    }
    std::string outcomeAfter(double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) world->frame();
        return HeadlessPlay::outcome(world->scene());
    }
    HeadlessPlay::Result botRun(std::uint32_t seed) {
        start(seed);
        PlayOptions options;
        options.bot = true;
        options.seed = seed;
        std::ostringstream out;
        return HeadlessPlay::play(*world, options, out);
    }
};

TEST_P(MissionScene, TheOpeningReachesTheCardAndPlayStartsTheSpawnerAndTheTimer) {
    const Mission m = GetParam();
    start();
    const double card = toCard();
    EXPECT_GE(card, m.opening);
    EXPECT_LE(card, m.opening + 0.1) << "the card shows as the opening's last step";
    ASSERT_NE(play(), nullptr);
    ASSERT_NE(onCamera("EnemySpawner"), nullptr);
    EXPECT_FALSE(onCamera("EnemySpawner")->enabled());
    EXPECT_FALSE(onCamera("TimeController")->enabled());
    play()->press();
    world->frame();
    EXPECT_TRUE(onCamera("EnemySpawner")->enabled());
    EXPECT_TRUE(onCamera("TimeController")->enabled());
    // The timer starts from the scene's limit (and has counted one frame down).
    EXPECT_NEAR(TimeController::timeToCompleteLevel, TimeController::timeToCompleteLevels[m.scene], 0.02);
}

TEST_P(MissionScene, TheBuiltInPlayerWinsWithinTheTimeLimit) {
    const Mission m = GetParam();
    const HeadlessPlay::Result r = botRun(1);
    EXPECT_EQ(r.outcome, "success");
    EXPECT_LT(r.seconds, m.opening + 15 + TimeController::timeToCompleteLevels[m.scene]);
    int wins = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) wins += botRun(seed).outcome == "success";
    EXPECT_GE(wins, 9) << "of seeds 1 to 10";
}

TEST_P(MissionScene, IsLostWhenHealthRunsOutACitizenIsShotOrTheTimeIsUp) {
    struct Loss {
        const char* what;
        void (*cause)(Component* health);  // the hero's herohealth
        const char* outcome;
        double after;  // s until the dialog
    };
    static const Loss losses[] = {
        {"health below 0", [](Component* h) { static_cast<herohealth*>(h)->lifecount = -0.01f; }, "failed", 3.1},
        {"a citizen shot", [](Component*) { CitizensController::citizenslife = 0; }, "failed", 3.1},
        {"time up", [](Component*) { TimeController::timeToCompleteLevel = -0.01f; }, "timesup", 0.1},
    };
    for (const Loss& loss : losses) {
        start();
        ASSERT_LT(toCard(), 1e9);
        play()->press();
        world->frame();
        loss.cause(onCamera("herohealth"));
        EXPECT_EQ(outcomeAfter(loss.after), loss.outcome) << loss.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Story, MissionScene, ::testing::ValuesIn(kMissions),
                         [](const ::testing::TestParamInfo<Mission>& i) {
                             return "scene" + std::to_string(i.param.scene);
                         });

}  // namespace
}  // namespace hc::test
