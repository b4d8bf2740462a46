// The built-in player on the climbable houses of the shipped missions: from
// the roof start of scene 15 it takes the ladder down, never an edge, for
// every seed; and a hero who ends up on the ladder of a street mission is
// taken up it, over the roof and off by the green strip, unharmed; gliding
// over a roof is not standing on it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/HeadlessPlay.h"
#include "app/bot/BotClimb.h"
#include "hero/animationsControl.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "tests/BotRunSupport.h"

namespace hc::test {
namespace {

struct ClimbRun {
    bool died = false;       // the roof-fall death started
    bool wasUp = false;      // the roof flag was seen set
    bool cameDown = false;   // the roof flag cleared with the hero on the street again
    bool stickBack = false;  // the movement stick shown again at the end
};

ClimbRun run(int scene, std::uint32_t seed, double seconds, bool putOnLadder) {
    const auto world = seededScene(scene, seed);
    const PlayOptions options = botOptions(seed, seconds);
    ClimbRun r;
    double heroSince = -1;
    std::ostringstream out;
    HeadlessPlay::play(*world, options, out, [&](World& w) {
        SceneObject* hero = w.scene().findWithTag("Player");
        if (!hero) return;
        if (heroSince < 0) heroSince = w.time().time;
        // Two seconds into play the hero is put against the ladder's foot, as a
        // player walking into it would stand.
        if (putOnLadder && heroSince >= 0 && w.time().time - heroSince > 2 && !r.wasUp && !r.died) {
            if (SceneObject* pose = w.scene().findByName("ClimbPose");
                pose && w.scene().findByName("climbup1")->activeSelf())
                hero->setPosition(pose->position());
        }
        r.died = r.died || animationsControl::B_death;
        r.wasUp = r.wasUp || animationsControl::roof;
        r.cameDown = r.cameDown || (r.wasUp && !animationsControl::roof && hero->position().y < 0.5f);
        const SceneObject* stick = w.scene().findByName("Move_Turn_Joystick");
        r.stickBack = stick && stick->activeInHierarchy();
    });
    return r;
}

TEST(BotClimb, TakesTheLadderDownFromTheRoofStartForEverySeed) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        const ClimbRun r = run(15, seed, 40, false);
        EXPECT_FALSE(r.died) << "seed " << seed;
        EXPECT_TRUE(r.cameDown) << "seed " << seed;
        EXPECT_TRUE(r.stickBack) << "seed " << seed;
    }
}

TEST(BotClimb, LeavesAStreetHousesRoofByTheStrip) {
    const ClimbRun r = run(4, 1, 45, true);
    EXPECT_TRUE(r.wasUp) << "it climbs up the ladder it stands on";
    EXPECT_TRUE(r.cameDown);
    EXPECT_FALSE(r.died);
    EXPECT_TRUE(r.stickBack);
}

TEST(BotClimb, TakesOverOnARoofButNotInTheHerosGlideOverOne) {
    struct Case {
        const char* what;
        const char* button;  // the action button shown: the take-off on foot, the flight's strike in the air
        bool wanted;
    };
    const Case cases[] = {
        {"standing on the roof", "Fly", true},
        {"gliding just over it", "Strike", false},
    };
    for (const Case& c : cases) {
        BotView view;
        SeenElement b;
        b.name = "Button";
        b.label = c.button;
        b.box = {Vec2(900, 100), Vec2(1000, 150)};
        b.hasImage = b.button = b.pressable = true;
        view.elements.push_back(b);
        SeenFigure house;
        house.kind = FigureKind::Building;
        house.place = {0, 4, 0};
        house.extent = {14, 8, 14};
        view.figures.push_back(house);
        SeenFigure hero;
        hero.kind = FigureKind::Hero;
        hero.place = {2, 8.9f, 1};
        view.figures.push_back(hero);
        BotClimb climb;
        EXPECT_EQ(climb.wanted(view), c.wanted) << c.what;
    }
}

}  // namespace
}  // namespace hc::test
