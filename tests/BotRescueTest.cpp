// The built-in player in the story-3 scene as shipped: it sees the person
// waiting on the tower top, flies there, brings her down to the drop-off and
// wins, with the default seed and with at least 9 of seeds 1 to 10, well
// within the scene's time limit, without ever taking the car.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/HeadlessPlay.h"
#include "flow/TimeController.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "vehicles/CarController.h"

namespace hc::test {
namespace {

constexpr int kStory3 = 19;

struct RescueRun {
    HeadlessPlay::Result result;
    bool carried = false;   // she rode with the hero at the end
    int carStops = 0;       // stops the car reached
};

RescueRun botRun(std::uint32_t seed) {
    FlagRegistry::instance().restoreAll();
    WorldOptions o;
    o.seed = seed;
    World world(o);
    RescueRun run;
    if (!world.loadScene(kStory3) || !world.loadErrors().empty()) return run;
    PlayOptions options;
    options.bot = true;
    options.seed = seed;
    std::ostringstream out;
    run.result = HeadlessPlay::play(world, options, out);
    const SceneObject* carried = world.scene().findByName("person2");
    run.carried = carried && carried->activeInHierarchy();
    run.carStops = CarController::destinationcount;
    return run;
}

TEST(BotRescue, TheBuiltInPlayerFliesThePersonFromTheTowerToTheDropOff) {
    const RescueRun first = botRun(1);
    EXPECT_EQ(first.result.outcome, "success");
    EXPECT_TRUE(first.carried);
    EXPECT_EQ(first.carStops, 0) << "won on the car instead";
    EXPECT_LT(first.result.seconds, TimeController::timeToCompleteLevels[kStory3]);
    int wins = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        const RescueRun r = botRun(seed);
        wins += r.result.outcome == "success" && r.carried;
    }
    EXPECT_GE(wins, 9) << "of seeds 1 to 10";
}

}  // namespace
}  // namespace hc::test
