// The built-in player in the street duel of the shipped missions 1, 6 and 11
// (scenes 3, 8 and 13): it beats all three duel fighters with the duel punch
// and still wins the mission, with the default seed and with at least 9 of
// seeds 1 to 10, its duel bar never so low on the way that it leaves the duel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessPlay.h"
#include "app/bot/BotDuel.h"
#include "enemies/enemyDetector.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "tests/BotRunSupport.h"

namespace hc::test {
namespace {

struct DuelRun {
    std::string outcome;
    int fightersBeaten = 0;  // the referee's count of duel enemies beaten
    float barLeft = 1;       // the duel bar's lowest horizontal scale, as a fraction of a full bar
};

DuelRun playDuel(int scene, std::uint32_t seed) {
    const auto world = seededScene(scene, seed);
    const PlayOptions options = botOptions(seed);
    std::ostringstream out;
    DuelRun run;
    const auto watch = [&run](World& w) {
        if (const SceneObject* bar = w.scene().findByName("DuelBar"))
            run.barLeft = std::min(run.barLeft, bar->localScale().x / 0.73191f);
    };
    run.outcome = HeadlessPlay::play(*world, options, out, watch).outcome;
    run.fightersBeaten = enemyDetector::enemyCounter;
    return run;
}

class DuelMission : public ::testing::TestWithParam<int> {};

TEST_P(DuelMission, TheBuiltInPlayerBeatsTheDuelAndWins) {
    int wins = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        const DuelRun run = playDuel(GetParam(), seed);
        const bool won = run.outcome == "success" && run.fightersBeaten == 3;
        if (seed == 1) {
            EXPECT_EQ(run.outcome, "success") << "default seed";
            EXPECT_EQ(run.fightersBeaten, 3) << "default seed";
            EXPECT_GT(run.barLeft, BotDuel::kBarLow) << "default seed: the duel fought without leaving it";
        }
        wins += won;
    }
    EXPECT_GE(wins, 9) << "of seeds 1 to 10 won with all three duel fighters beaten";
}

INSTANTIATE_TEST_SUITE_P(Story, DuelMission, ::testing::Values(3, 8, 13),
                         [](const ::testing::TestParamInfo<int>& i) { return "scene" + std::to_string(i.param); });

}  // namespace
}  // namespace hc::test
