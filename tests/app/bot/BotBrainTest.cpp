// The built-in player's decisions on views made by hand: when it presses
// play, when it holds its fire, when it takes to the air out of a crowd, and
// that it never taps what it cannot reach.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/BotBrain.h"

namespace hc::test {
namespace {

SeenElement button(const std::string& name, const std::string& label, Vec2 centre, const std::string& path) {
    SeenElement e;
    e.name = name;
    e.path = path;
    e.label = label;
    e.box = {centre - Vec2(50, 25), centre + Vec2(50, 25)};
    e.hasImage = e.button = e.pressable = true;
    return e;
}

SeenFigure figure(std::uint64_t id, FigureKind kind, Vec3 place) {
    SeenFigure f;
    f.id = id;
    f.kind = kind;
    f.place = place;
    f.extent = {0.8f, 1.8f, 0.8f};
    f.shape = VisualHint::Shape::Capsule;
    return f;
}

// Views 1/60 s apart; the view looks along +Z from behind the hero at the origin.
class Views {
public:
    BotView next() {
        BotView v;
        v.frame = ++frame_;
        v.clock = static_cast<double>(frame_) / 60.0;
        v.hasView = true;
        return v;
    }

private:
    std::uint64_t frame_ = 0;
};

bool tapsAt(const BotIntent& intent, Vec2 point) {
    for (const Vec2& t : intent.taps)
        if (glm::distance(t, point) < 1.0f) return true;
    return false;
}

constexpr Vec2 kPlay{640, 270}, kLaser{1100, 200};

// Presses play on a card that says nothing, and returns the views' source.
void startPlaying(BotBrain& brain, Views& views) {
    for (int i = 0; i < 60 && !brain.playing(); ++i) {
        BotView v = views.next();
        v.elements.push_back(button("Play", "Play", kPlay, "GUI/Card/Play"));
        (void)brain.think(v);
    }
    ASSERT_TRUE(brain.playing());
}

// Looks `frames` times at the hero with an enemy 10 m ahead and the Laser
// button on screen, `dress` adding the rest of view number i; true once the
// built-in player has fired.
bool firesAtTheEnemyAhead(int frames, const std::function<void(BotView&, int)>& dress) {
    BotBrain brain(1);
    Views views;
    startPlaying(brain, views);
    bool fired = false;
    for (int i = 0; i < frames; ++i) {
        BotView v = views.next();
        v.elements.push_back(button("LaserBtn", "Laser", kLaser, "GUI/Controls/LaserBtn"));
        v.figures.push_back(figure(1, FigureKind::Hero, {0, 0.9f, 0}));
        v.figures.push_back(figure(2, FigureKind::Enemy, {0, 0.9f, 10}));
        dress(v, i);
        fired = fired || tapsAt(brain.think(v), kLaser);
    }
    return fired;
}

TEST(BotBrain, PressesPlayOnceTheBriefIsTypedOutAndAgainIfThePressDidNotTake) {
    BotBrain brain(1);
    Views views;
    const std::string brief = "Gangsters are causing trouble in the city.";
    std::vector<double> pressedAt;
    for (int i = 0; i < 600; ++i) {
        BotView v = views.next();
        SeenElement text;
        text.name = "Brief";
        text.path = "GUI/Card/Brief";
        text.label = brief.substr(0, std::min<std::size_t>(brief.size(), static_cast<std::size_t>(v.clock / 0.1)));
        v.elements.push_back(text);
        v.elements.push_back(button("Play", "Play", kPlay, "GUI/Card/Play"));
        if (tapsAt(brain.think(v), kPlay)) pressedAt.push_back(v.clock);
    }
    ASSERT_GE(pressedAt.size(), 2u);
    const double typedOut = static_cast<double>(brief.size()) * 0.1;
    EXPECT_GE(pressedAt[0], typedOut + 0.5) << "not before the last letter has stood for a moment";
    EXPECT_LT(pressedAt[0], typedOut + 0.8);
    EXPECT_NEAR(pressedAt[1] - pressedAt[0], 0.5, 0.05) << "a card still up half a second later is pressed again";
}

TEST(BotBrain, HoldsItsFireWhileACitizenIsInTheLineAndShootsOnceTheLineIsClear) {
    struct Case {
        const char* what;
        Vec3 citizen;
        bool fires;
    };
    const Case cases[] = {
        {"citizen between the hero and the enemy", {0.3f, 0.9f, 5}, false},
        {"citizen beyond the enemy, where a miss would go", {-0.5f, 0.9f, 30}, false},
        {"citizen behind the hero", {0, 0.9f, -6}, true},
        {"citizen well to the side", {6, 0.9f, 5}, true},
    };
    for (const Case& c : cases) {
        const bool fired = firesAtTheEnemyAhead(
            180, [&](BotView& v, int) { v.figures.push_back(figure(3, FigureKind::Citizen, c.citizen)); });
        EXPECT_EQ(fired, c.fires) << c.what;
    }
}

TEST(BotBrain, HoldsItsFireForACarThatWouldDriveIntoTheBeamWhileItIsOn) {
    // A car 20 m ahead, beyond the enemy, driving across the line of fire or away from it.
    struct Case {
        const char* what;
        float startX, speed;  // m and m/s along X
        bool fires;
    };
    const Case cases[] = {
        {"driving towards the line, a second away from it", -12, 6, false},
        {"driving away from the line", -6, -6, true},
        {"standing well to the side", -8, 0, true},
    };
    for (const Case& c : cases) {
        const bool fired = firesAtTheEnemyAhead(60, [&](BotView& v, int i) {
            SeenFigure car = figure(3, FigureKind::Traffic,
                                    {c.startX + c.speed * static_cast<float>(i) / 60.0f, 0.7f, 20});
            car.extent = {4.4f, 1.4f, 2.0f};
            car.shape = VisualHint::Shape::Box;
            v.figures.push_back(car);
        });
        EXPECT_EQ(fired, c.fires) << c.what;
    }
}

TEST(BotBrain, FiresOnlyAlongALineTheScreenShowsWholeAndFreeOfPeople) {
    // The camera 5 m behind the hero, looking `viewYaw` degrees off the way to
    // the enemy 10 m ahead. A citizen where the screen does not reach is not
    // among the figures: the bot cannot know that part of the line is free.
    struct Case {
        const char* what;
        float viewYaw;
        std::optional<Vec3> citizen;  // shown on the screen there
        bool fires;
    };
    const Case cases[] = {
        {"a citizen beside the line", 0, Vec3(5, 0.9f, 6), true},
        {"a citizen in the line", 0, Vec3(0.3f, 0.9f, 5), false},
        {"a citizen behind the enemy", 0, Vec3(-0.4f, 0.9f, 18), false},
        {"the view turned a little: the whole line shown, nobody in it", 20, std::nullopt, true},
        {"the view turned away: the far end of the line off the screen", 55, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const float yaw = c.viewYaw * kDegToRad;
        const bool fired = firesAtTheEnemyAhead(180, [&](BotView& v, int) {
            v.viewYaw = c.viewYaw;
            v.eye = Vec3(-5 * std::sin(yaw), 2.5f, -5 * std::cos(yaw));
            if (c.citizen) v.figures.push_back(figure(3, FigureKind::Citizen, *c.citizen));
        });
        EXPECT_EQ(fired, c.fires) << c.what;
    }
}

TEST(BotBrain, StandsStillAndStrikesNothingWhileItsBeamIsOn) {
    BotBrain brain(1);
    Views views;
    startPlaying(brain, views);
    double firedAt = -1;
    for (int i = 0; i < 240; ++i) {
        BotView v = views.next();
        v.elements.push_back(button("LaserBtn", "Laser", kLaser, "GUI/Controls/LaserBtn"));
        v.elements.push_back(button("PunchBtn", "Punch", Vec2(900, 200), "GUI/Controls/PunchBtn"));
        v.figures.push_back(figure(1, FigureKind::Hero, {0, 0.9f, 0}));
        // The enemy walks up to the hero: within strike reach while the beam is on.
        v.figures.push_back(
            figure(2, FigureKind::Enemy, {0, 0.9f, std::max(1.0f, 10.0f - 8.0f * static_cast<float>(i) / 60.0f)}));
        const BotIntent intent = brain.think(v);
        if (firedAt < 0 && tapsAt(intent, kLaser)) {
            firedAt = v.clock;
            continue;
        }
        if (firedAt >= 0 && v.clock - firedAt < 1.0) {
            EXPECT_FALSE(intent.move.has_value()) << "at " << v.clock - firedAt << " s of the beam";
            EXPECT_TRUE(intent.taps.empty()) << "at " << v.clock - firedAt << " s of the beam";
        }
    }
    EXPECT_GE(firedAt, 0) << "the laser was fired";
}

// The radar as drawn: the inner map round (200, 600) with a dot `offset` pixels from its centre.
void radar(BotView& v, const std::string& sprite, Vec2 offset) {
    SeenElement map;
    map.name = "InnerMap";
    map.path = "Minimap/MapCanvas/InnerMap";
    map.box = {Vec2(120, 520), Vec2(280, 680)};
    map.hasImage = true;
    map.sprite = "mapcircle";
    v.elements.push_back(map);
    SeenElement dot;
    dot.name = "Marker";
    dot.path = "Minimap/MapCanvas/InnerMap/MarkerGroup/Marker";
    dot.box = {Vec2(200, 600) + offset - Vec2(3.5f), Vec2(200, 600) + offset + Vec2(3.5f)};
    dot.hasImage = true;
    dot.sprite = sprite;
    dot.color = Color{1, 1, 1, 1};
    v.elements.push_back(dot);
}

TEST(BotBrain, WithNoEnemyInTheStreetItGoesTheWayTheRadarsRedDotPoints) {
    struct Case {
        const char* what;
        const char* sprite;
        Vec2 offset;  // of the dot on the map, pixels (up is north)
        bool follows;
        Vec2 way;  // the ground way it should walk (x, z)
    };
    const Case cases[] = {
        {"an enemy east, near", "enemydot", {30, 0}, true, {1, 0}},
        {"an enemy south-west, on the rim", "enemydot", {-54, -54}, true, {-0.7071f, -0.7071f}},
        {"a duel fighter north", "fighterdot", {0, 40}, false, {}},
        {"nothing on the map", "", {0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotBrain brain(1);
        Views views;
        startPlaying(brain, views);
        BotIntent intent;
        for (int i = 0; i < 30; ++i) {
            BotView v = views.next();
            v.figures.push_back(figure(1, FigureKind::Hero, {0, 0.9f, 0}));
            if (*c.sprite) radar(v, c.sprite, c.offset);
            intent = brain.think(v);
        }
        EXPECT_EQ(intent.doing == "follow the radar", c.follows) << intent.doing;
        if (c.follows) {
            ASSERT_TRUE(intent.move);
            // The view looks north, so the stick's up is north and its right east.
            EXPECT_GT(glm::dot(glm::normalize(*intent.move), c.way), 0.95f);
        }
    }
}

TEST(BotBrain, GoesRoundACarStandingBetweenItAndAnEnemyRatherThanStrikeAtIt) {
    struct Case {
        const char* what;
        Vec3 car;
        bool rounds;
    };
    const Case cases[] = {
        {"a car across the way", {0.5f, 0.7f, 1.6f}, true},
        {"a car well to the side", {6, 0.7f, 1.6f}, false},
        {"a car behind the enemy", {0, 0.7f, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotBrain brain(1);
        Views views;
        startPlaying(brain, views);
        BotIntent intent;
        for (int i = 0; i < 20; ++i) {
            BotView v = views.next();
            v.elements.push_back(button("PunchBtn", "Punch", Vec2(900, 200), "GUI/Controls/PunchBtn"));
            v.figures.push_back(figure(1, FigureKind::Hero, {0, 0.9f, 0}));
            v.figures.push_back(figure(2, FigureKind::Enemy, {0, 0.9f, 3.2f}));
            SeenFigure car = figure(3, FigureKind::Traffic, c.car);
            car.extent = {4.4f, 1.4f, 2.0f};
            car.shape = VisualHint::Shape::Box;
            v.figures.push_back(car);
            intent = brain.think(v);
        }
        EXPECT_EQ(intent.doing == "round the car", c.rounds) << intent.doing;
        if (c.rounds) {
            ASSERT_TRUE(intent.move);
            EXPECT_GT(std::fabs(intent.move->x), 0.5f) << "it steps aside";
            EXPECT_TRUE(intent.taps.empty());
        }
    }
}

TEST(BotBrain, AnEnemyItGetsNoNearerIsPassedOverEvenWhenSeenAgainAsANewFigure) {
    BotBrain brain(1);
    Views views;
    startPlaying(brain, views);
    // The hero is held up (an unseen wall): the enemy far ahead stays as far.
    const auto look = [&](std::uint64_t enemyId) {
        BotView v = views.next();
        v.figures.push_back(figure(1, FigureKind::Hero, {0, 0.9f, 0}));
        v.figures.push_back(figure(enemyId, FigureKind::Enemy, {0, 0.9f, 40}));
        return brain.think(v);
    };
    EXPECT_EQ(look(2).doing, "chase");
    for (int i = 0; i < 60 * 9; ++i) (void)look(2);
    EXPECT_NE(look(2).doing, "chase") << "given up after seconds of getting no nearer";
    // The eyes lose it for a moment and see it again where it stood.
    double chasedAgainAt = -1;
    for (int i = 0; i < 60 * 5 && chasedAgainAt < 0; ++i)
        if (look(3).doing == "chase") chasedAgainAt = i / 60.0;
    EXPECT_LT(chasedAgainAt, 0) << "chased again " << chasedAgainAt << " s after it was seen anew";
}

// The HUD's health bar, drawn `fill` full.
SeenElement healthBar(float fill) {
    SeenElement bar;
    bar.name = "HealthBar";
    bar.path = "HUD/LifeBG/HealthBar";
    bar.box = {Vec2(40, 660), Vec2(340, 690)};
    bar.hasImage = true;
    bar.fill = fill;
    return bar;
}

TEST(BotBrain, WithLittleHealthAndTimeHurtByTwoAtOnceItTakesOffAndGlidesAwayFromThem) {
    constexpr Vec2 kFly{1000, 100}, kStrike{1000, 300};
    struct Case {
        const char* what;
        float health;
        int enemies;        // standing within a step of him, in front
        const char* timer;  // the mission timer ("" none shown)
        bool takesOff;
    };
    const Case cases[] = {
        {"little health, two striking him", 0.15f, 2, "", true},
        {"little health, two striking him, time to spare", 0.15f, 2, "150:450", true},
        {"little health, two striking him, no time for a glide", 0.15f, 2, "30:120", false},
        {"little health, one alone: fought off where he stands", 0.15f, 1, "", false},
        {"health to spare, two striking him", 0.9f, 2, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotBrain brain(1);
        Views views;
        startPlaying(brain, views);
        float health = c.health;
        bool tookOff = false;
        BotIntent intent;
        for (int i = 0; i < 60 && !tookOff; ++i) {
            BotView v = views.next();
            health -= 0.0002f;  // the blows land
            v.elements.push_back(healthBar(health));
            if (*c.timer) {
                SeenElement timer;
                timer.name = "Timer";
                timer.path = "HUD/Timer";
                timer.label = c.timer;
                v.elements.push_back(timer);
            }
            v.elements.push_back(button("TakeOff", "Fly", kFly, "GUI/Controls/TakeOff"));
            v.elements.push_back(button("PunchBtn", "Punch", Vec2(900, 200), "GUI/Controls/PunchBtn"));
            v.figures.push_back(figure(1, FigureKind::Hero, {0, 0.9f, 0}));
            for (int k = 0; k < c.enemies; ++k)
                v.figures.push_back(figure(2 + k, FigureKind::Enemy, {k == 0 ? -0.8f : 0.8f, 0.9f, 1.0f}));
            intent = brain.think(v);
            tookOff = tapsAt(intent, kFly);
        }
        EXPECT_EQ(tookOff, c.takesOff) << intent.doing;
        if (!c.takesOff) continue;
        // Up in the air the flight's strike is offered instead: he steers away from where they stand.
        for (int i = 0; i < 30; ++i) {
            BotView v = views.next();
            v.elements.push_back(healthBar(health));
            v.elements.push_back(button("FlyStrike", "Strike", kStrike, "GUI/Controls/FlyStrike"));
            v.figures.push_back(figure(1, FigureKind::Hero, {0, 10, -0.1f * static_cast<float>(i)}));
            intent = brain.think(v);
        }
        EXPECT_EQ(intent.doing, "glide clear");
        ASSERT_TRUE(intent.move);
        EXPECT_LT(intent.move->y, -0.7f) << "the enemies stand in front: away is back";
        EXPECT_FALSE(tapsAt(intent, kStrike));
    }
}

TEST(BotBrain, NeverTapsAButtonDrawnUnderAPanel) {
    BotBrain brain(1);
    Views views;
    for (int i = 0; i < 120; ++i) {
        BotView v = views.next();
        v.elements.push_back(button("Play", "Play", kPlay, "GUI/Card/Play"));
        SeenElement dialog;
        dialog.name = "Paused";
        dialog.path = "GUI/Paused";
        dialog.hasImage = true;
        dialog.box = {Vec2(300, 150), Vec2(980, 570)};
        v.elements.push_back(dialog);
        EXPECT_FALSE(tapsAt(brain.think(v), kPlay));
    }
    EXPECT_FALSE(brain.playing());
}

}  // namespace
}  // namespace hc::test
