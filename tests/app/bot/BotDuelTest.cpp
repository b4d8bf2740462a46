// The built-in player's street duel on views made by hand, against a stand-in
// referee with the duel's rules (a punch lands within 1.5 m, at most once per
// 2.15 s, three beat a fighter, stepping out heals him): it presses on the
// rhythm without wasting presses, beats the fighter whatever delays the
// exchange, moves on to the next, and leaves the duel when its bar runs low.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/bot/BotDuel.h"

namespace hc::test {
namespace {

constexpr Vec2 kPunch{1100, 420};
constexpr double kLook = 1.0 / 30.0;  // the bot looks every other frame

SeenElement element(const std::string& name, Vec2 centre, Vec2 half, bool button) {
    SeenElement e;
    e.name = name;
    e.path = "GUI/Duel/" + name;
    e.label = button ? "Duel Punch" : "";
    e.box = {centre - half, centre + half};
    e.hasImage = true;
    e.button = e.pressable = button;
    return e;
}

SeenFigure figure(std::uint64_t id, FigureKind kind, Vec3 place, Color color) {
    SeenFigure f;
    f.id = id;
    f.kind = kind;
    f.place = place;
    f.screen = {640 + place.x * 40, 200 + place.z * 10};
    f.depth = place.z + 2;
    f.extent = {0.8f, 1.8f, 0.8f};
    f.shape = VisualHint::Shape::Capsule;
    f.color = color;
    return f;
}

// One look at the hero at the origin, the view along +Z, with fighters at `fighters`.
BotView look(double clock, const std::vector<Vec3>& fighters, float barWidth = 240) {
    BotView v;
    v.clock = clock;
    v.hasView = true;
    v.elements.push_back(element("DuelBar", {280, 600}, {barWidth * 0.5f, 12}, false));
    v.elements.push_back(element("DuelPunch", kPunch, {65, 40}, true));
    v.figures.push_back(figure(1, FigureKind::Hero, {0, 0, 0}, {0.15f, 0.35f, 0.95f, 1}));
    for (std::size_t k = 0; k < fighters.size(); ++k)
        v.figures.push_back(figure(10 + k, FigureKind::Unknown, fighters[k], BotDuel::kFighterColour));
    return v;
}

bool tapped(const std::optional<BotIntent>& intent, Vec2 point) {
    if (!intent) return false;
    for (const Vec2& t : intent->taps)
        if (glm::distance(t, point) < 1.0f) return true;
    return false;
}

TEST(BotDuel, PressesOnTheRhythmAndBeatsTheFighterWhateverHoldsTheExchangeUp) {
    struct Case {
        const char* what;
        double readyAt;   // s before the referee lets a first punch land (the hero's ray still finding him)
        bool stepsOut;    // the fighter is pushed out of reach for a second after the first punch
        double beatenBy;  // s by which the third punch in a row must have landed
    };
    const Case cases[] = {
        {"every press lands", 0, false, 4.5},
        {"the first presses come too early", 0.6, false, 5.35},
        {"out of reach after the first punch: whole again, three more needed", 0, true, 6.8},
    };
    for (const Case& c : cases) {
        BotDuel duel;
        const Vec3 near{0, 0, 1.0f}, next{4, 0, 6};
        int landed = 0;
        double lastLanded = -1e9, beatenAt = -1, outAt = -1;
        int wasted = 0;
        bool heardPunch = false;
        std::optional<Vec2> afterwards;
        for (double t = 0; t < 12; t += kLook) {
            Vec3 place = near;
            if (outAt >= 0 && t - outAt < 1.0) place = {0, 0, 3};
            std::vector<Vec3> fighters;
            if (beatenAt < 0 || t - beatenAt < 2.0) fighters.push_back(place);
            fighters.push_back(next);
            BotView v = look(t, fighters);
            if (heardPunch) v.sounds.push_back("punch");
            heardPunch = false;
            const bool inReach = glm::length(place) <= 1.5f;
            if (!inReach && beatenAt < 0) landed = 0;  // the referee heals him
            const std::optional<BotIntent> intent = duel.act(v);
            if (beatenAt >= 0 && t - beatenAt > 2.1 && intent && intent->move) afterwards = intent->move;
            if (!tapped(intent, kPunch) || beatenAt >= 0) continue;
            if (t - lastLanded < 2.15) {
                ++wasted;
                continue;
            }
            if (!inReach || t < c.readyAt) continue;
            heardPunch = true;
            lastLanded = t;
            if (++landed == 1 && c.stepsOut && outAt < 0) outAt = t + kLook;
            if (landed == 3) beatenAt = t;
        }
        EXPECT_GE(beatenAt, 0) << c.what;
        EXPECT_LE(beatenAt, c.beatenBy) << c.what;
        EXPECT_EQ(wasted, 0) << c.what << ": presses while a punched fighter is held off";
        ASSERT_TRUE(afterwards) << c.what;
        EXPECT_GT(afterwards->x, 0.3f) << c.what << ": walks on to the next fighter, ahead to the right";
        EXPECT_GT(afterwards->y, 0.3f) << c.what;
    }
}

TEST(BotDuel, WalksUpToAFighterAndLeavesTheRestToTheBot) {
    struct Case {
        const char* what;
        std::vector<Vec3> fighters;
        bool takesTheHands;
        bool presses;
    };
    const std::vector<Case> cases = {
        {"a fighter ahead, out of reach", {{0, 0, 6}}, true, false},
        {"a fighter in reach", {{0, 0, 1.2f}}, true, true},
        {"only a red street enemy", {}, false, false},
    };
    for (const Case& c : cases) {
        BotDuel duel;
        BotView v = look(0, c.fighters);
        v.figures.push_back(figure(50, FigureKind::Enemy, {-5, 0, 8}, {0.85f, 0.12f, 0.12f, 1}));
        const std::optional<BotIntent> intent = duel.act(v);
        EXPECT_EQ(intent.has_value(), c.takesTheHands) << c.what;
        EXPECT_EQ(tapped(intent, kPunch), c.presses) << c.what;
        if (intent && !c.presses) {
            ASSERT_TRUE(intent->move) << c.what;
            EXPECT_GT(intent->move->y, 0.9f) << c.what << ": straight ahead";
        }
    }
}

TEST(BotDuel, StepsOutOfReachWhenTheDuelBarRunsLowAndKeepsAway) {
    BotDuel duel;
    (void)duel.act(look(0, {{0, 0, 1.0f}}, 240));  // the bar seen full
    const std::optional<BotIntent> low = duel.act(look(kLook, {{0, 0, 1.0f}}, 50));
    ASSERT_TRUE(low);
    EXPECT_TRUE(duel.givenUp());
    EXPECT_FALSE(tapped(low, kPunch));
    ASSERT_TRUE(low->move);
    EXPECT_LT(low->move->y, -0.9f) << "straight back, away from the fighter";
    // Out of reach and clear of him: the rest of the mission is the bot's again,
    // and the duel stays left even with a fighter back in reach later.
    EXPECT_FALSE(duel.act(look(2 * kLook, {{0, 0, 4}}, 50)));
    const std::optional<BotIntent> again = duel.act(look(3 * kLook, {{0, 0, 1.0f}}, 50));
    EXPECT_FALSE(tapped(again, kPunch));
}

}  // namespace
}  // namespace hc::test
