// The built-in player in the story-3 scene as shipped: it sees the person
// waiting on the tower top, flies there, brings her down to the drop-off and
// wins, with the default seed and with at least 9 of seeds 1 to 10, well
// within the scene's time limit, without ever taking the car; and its
// decisions on views made by hand: when it takes up the rescue, how it steers
// the flight stick, and that it gives up when nothing comes of it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "app/HeadlessPlay.h"
#include "app/bot/BotRescue.h"
#include "flow/TimeController.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "tests/BotRunSupport.h"
#include "vehicles/CarController.h"

namespace hc::test {
namespace {

constexpr int kStory3 = 19;

struct RescueRun {
    HeadlessPlay::Result result;
    bool carried = false;  // she rode with the hero at the end
    int carStops = 0;      // stops the car reached
};

RescueRun botRun(std::uint32_t seed) {
    const auto world = seededScene(kStory3, seed);
    RescueRun run;
    if (!world->loadErrors().empty()) return run;
    std::ostringstream out;
    run.result = HeadlessPlay::play(*world, botOptions(seed), out);
    const SceneObject* carried = world->scene().findByName("person2");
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

// --- decisions on views made by hand ----------------------------------------

SeenFigure seen(FigureKind kind, Vec3 place, Vec3 extent, Color color) {
    SeenFigure f;
    f.kind = kind;
    f.place = place;
    f.extent = extent;
    f.color = color;
    f.shape = VisualHint::Shape::Capsule;
    return f;
}

SeenElement element(const std::string& name, const std::string& label, bool button) {
    SeenElement e;
    e.name = e.path = name;
    e.label = label;
    e.box = {Vec2(1000, 100), Vec2(1100, 160)};
    e.hasImage = e.button = e.pressable = button;
    return e;
}

const Color kPink{0.95f, 0.5f, 0.6f, 1};
const Color kHeroBlue{0.15f, 0.35f, 0.95f, 1};

// The hero on the street at 706 m, the view looking north from behind him.
BotView street(double clock) {
    BotView v;
    v.clock = clock;
    v.hasView = true;
    v.figures.push_back(seen(FigureKind::Hero, {0, 706, 0}, {0.8f, 1.8f, 0.8f}, kHeroBlue));
    return v;
}

TEST(BotRescue, ItTakesUpTheRescueOnlyWhenSomeoneWaitsHighAboveTheHeroOnFoot) {
    struct Case {
        const char* what;
        Vec3 person;  // where the pink figure stands
        bool inCar;   // the car stick is on screen
        bool expected;
    };
    const Case cases[] = {
        {"on the tower top", {-11, 713.85f, 30}, false, true},
        {"on the street beside him", {3, 706.85f, 5}, false, false},
        {"on the tower top, but he drives", {-11, 713.85f, 30}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotView v = street(1);
        v.figures.push_back(seen(FigureKind::Citizen, c.person, {0.6f, 1.7f, 0.6f}, kPink));
        if (c.inCar) v.elements.push_back(element("Car_Joystick", "", false));
        EXPECT_EQ(BotRescue::recognises(v), c.expected);
    }
    EXPECT_FALSE(BotRescue::recognises(street(1))) << "nobody waiting";
}

TEST(BotRescue, InTheAirItSteersOverHerLetsGoAboveHerAndGivesUpWhenNothingComesOfIt) {
    World world;
    BotHands hands;
    BotRescue rescue;
    const JoystickKit& kit = world.service<JoystickKit>();
    const auto flyingTowards = [&](double clock, Vec3 person) {
        BotView v = street(clock);
        v.figures.front().place.y = 716;
        v.figures.push_back(seen(FigureKind::Citizen, person, {0.6f, 1.7f, 0.6f}, kPink));
        v.elements.push_back(element(BotRescue::kFlightStick, "", false));
        const BotIntent out = rescue.act(world, hands, v);
        world.frame();
        return out;
    };
    // She is due north-west: the stick points up and to the left, at full tilt.
    flyingTowards(1, {-20, 713.85f, 20});
    ASSERT_TRUE(kit.held(BotRescue::kFlightStick));
    const Vec2 stick = kit.axes(BotRescue::kFlightStick);
    EXPECT_NEAR(stick.x, -std::sqrt(0.5f), 0.02f);
    EXPECT_NEAR(stick.y, std::sqrt(0.5f), 0.02f);
    // Right above her it lets go, to come down beside her.
    flyingTowards(2, {0.1f, 713.85f, 0.1f});
    EXPECT_FALSE(kit.held(BotRescue::kFlightStick));
    EXPECT_FALSE(rescue.gaveUp());
    // Long after, still nowhere: it gives up and lets go.
    flyingTowards(500, {-20, 713.85f, 20});
    EXPECT_TRUE(rescue.gaveUp());
    EXPECT_FALSE(kit.held(BotRescue::kFlightStick));
}

}  // namespace
}  // namespace hc::test
