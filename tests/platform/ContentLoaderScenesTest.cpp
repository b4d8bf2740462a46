// The game's own content, built from templates and overrides: the level
// buttons come out as the game expects, and the small behaviours placed in
// the scenes are where a player meets them. Also what `herocity classes`
// says of a class.
#include <gtest/gtest.h>

#include "app/check/ClassList.h"
#include "enemies/CompanionController.h"
#include "enemies/PlayerDetector.h"
#include "enemies/SecondPlayer.h"
#include "enemies/enemyDetector.h"
#include "flow/LevelSelection.h"
#include "flow/Mybutton.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "platform/physics/CharacterController.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

class GameScenes : public GameWorldFixture {
protected:
    SceneObject* at(const std::string& path) { return world->scene().findByPath(path); }
};

TEST_F(GameScenes, LevelButtonsAreFifteenInOrderEachWithItsNumberAndLock) {
    ASSERT_TRUE(world->loadScene("levelselection"));
    const auto* ls = at("MainCamera")->get<LevelSelection>();
    ASSERT_EQ(ls->levels.size(), 15u);
    std::vector<Vec3> places;
    for (std::size_t i = 0; i < 15; ++i) {
        const std::string n = std::to_string(i + 1);
        Button* b = ls->levels[i].get();
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ(b->object().name(), "Level" + n);
        EXPECT_EQ(b->args, std::vector<std::string>{n});
        EXPECT_EQ(b->target.get(), at("MainCamera"));
        EXPECT_FALSE(b->interactable) << "locked until the level is open";
        EXPECT_EQ(b->object().get<Label>()->text, n);
        ASSERT_NE(b->object().child(0), nullptr);
        EXPECT_EQ(b->object().child(0)->name(), "Lock") << "the lock icon is the first child";
        places.push_back(b->object()
                             .getByName("ScreenRect")
                             ->classInfo()
                             .field("anchoredPosition")
                             ->get(*b->object().getByName("ScreenRect"))
                             .as<Vec3>());
    }
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_NE(places[i], places[j]) << i << " and " << j;
}

TEST_F(GameScenes, EveryPlayableSceneCarriesThePointerHitTest) {
    for (int index = 3; index < world->catalogue().size(); ++index) {
        Mybutton::mybutton = Ref<Mybutton>();
        ASSERT_TRUE(world->loadScene(index)) << index;
        frames(1);
        ASSERT_NE(Mybutton::mybutton.get(), nullptr) << "scene " << index << " has no pointer hit test";
        EXPECT_EQ(Mybutton::mybutton->object().tag(), "MainCamera") << index;
    }
}

TEST_F(GameScenes, ThePointerIsHiddenOnlyWhileALevelLoads) {
    Input& input = world->service<Input>();
    ASSERT_TRUE(world->loadScene("levelselection"));
    frames(2);
    EXPECT_TRUE(input.cursorVisible);
    at("MainCamera")->get<LevelSelection>()->button(1);
    frames(2);
    EXPECT_FALSE(input.cursorVisible) << "the loading panel hides the pointer";
    EXPECT_TRUE(input.cursorLocked);
    for (int k = 0; k < 40 && world->sceneIndex() != 3; ++k) frames(1);
    ASSERT_EQ(world->sceneIndex(), 3);
    frames(1);
    EXPECT_TRUE(input.cursorVisible) << "the next scene gets its pointer back";
    EXPECT_FALSE(input.cursorLocked);
}

// In the first mission the hero, walking into a crate tagged "things", shoves it
// along his facing, and the cash pick-ups spin where they lie.
TEST_F(GameScenes, TheHeroShovesACrateAndTheCashSpins) {
    ASSERT_TRUE(world->loadScene(3));
    frames(2);
    SceneObject* hero = world->scene().findByName("Hero Player");
    SceneObject* crate = world->scene().findByName("Crate 1");
    SceneObject* cash = world->scene().findByName("Cash 1");
    ASSERT_TRUE(hero && crate && cash);
    const float cashYaw = cash->eulerAngles().y;
    hero->setActive(true);  // as the play button leaves him
    hero->setPosition(crate->position() + Vec3(-2.5f, -0.5f, 0));
    hero->setEulerAngles({0, 90, 0});  // facing +X, the crate ahead
    frames(2);
    const Vec3 before = crate->position();
    CharacterController* walker = hero->get<CharacterController>();
    ASSERT_NE(walker, nullptr);
    for (int k = 0; k < 60; ++k) {
        if (k < 40) walker->move(Vec3(0.06f, 0, 0));  // his walk, a step a frame
        world->frame();
    }
    EXPECT_GT(crate->position().x, before.x + 0.3f) << "shoved along the hero's facing";
    EXPECT_NE(cash->eulerAngles().y, cashYaw);
}

// The melee duel sits in the three duel missions: the hero's referee lists
// each gangster in the place its number gives, every gangster looks for this
// hero, and the duel punch button drives the hero's referee.
TEST_F(GameScenes, TheDuelMissionsWireTheirGangstersToTheHero) {
    for (const int index : {3, 8, 13}) {
        SCOPED_TRACE("scene " + std::to_string(index));
        ASSERT_TRUE(world->loadScene(index));
        SceneObject* hero = world->scene().findByName("Hero Player");
        ASSERT_NE(hero, nullptr);
        auto* referee = hero->get<enemyDetector>();
        ASSERT_NE(referee, nullptr);
        EXPECT_EQ(referee->player.get(), hero);
        ASSERT_EQ(referee->Enemies.size(), 3u);
        for (std::size_t k = 0; k < referee->Enemies.size(); ++k) {
            SceneObject* gangster = referee->Enemies[k].get();
            ASSERT_NE(gangster, nullptr) << "entry " << k;
            EXPECT_EQ(gangster->tag(), "Enemy");
            auto* detector = gangster->get<PlayerDetector>();
            ASSERT_NE(detector, nullptr);
            EXPECT_EQ(detector->tag, static_cast<int>(k) + 1);
            EXPECT_EQ(detector->player.get(), hero);
        }
        SceneObject* punch = at("Buttons/DuelPunch");
        ASSERT_NE(punch, nullptr);
        ASSERT_NE(punch->get<Button>(), nullptr);
        EXPECT_EQ(punch->get<Button>()->target.get(), hero);
    }
}

// The allies stand where the plan puts them: the second player (tagged
// "CPlayer") follows the hero of scene 14, the companion guards the hero of 16.
TEST_F(GameScenes, TheAlliesFollowTheHeroOfTheirMission) {
    ASSERT_TRUE(world->loadScene(14));
    SceneObject* second = world->scene().findByName("Second Player");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tag(), "CPlayer");
    ASSERT_NE(second->get<SecondPlayer>(), nullptr);
    EXPECT_EQ(second->get<SecondPlayer>()->player.get(), world->scene().findByName("Hero Player"));

    ASSERT_TRUE(world->loadScene(16));
    SceneObject* companion = world->scene().findByName("Companion");
    ASSERT_NE(companion, nullptr);
    ASSERT_NE(companion->get<CompanionController>(), nullptr);
    EXPECT_EQ(companion->get<CompanionController>()->player.get(), world->scene().findByName("Hero Player"));
}

TEST(ClassListTest, DescribesFieldsWithKindAndDefaultAndOperations) {
    World world;
    const ClassInfo* info = ClassRegistry::instance().find("TestHolder");
    ASSERT_NE(info, nullptr);
    const std::string text = ClassList::describe(*info);
    for (const char* line :
         {"TestHolder\n", "    i         integer", "default 0\n", "    s         string", "default \"\"\n",
          "recorder  component reference (object path) to a TestRecorder", "targets   list of object reference (path)",
          "default []\n", "  operations:\n", "    Set(integer)\n", "    Toggle(boolean, number)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << "missing \"" << line << "\" in\n" << text;
    std::ostringstream out, err;
    EXPECT_EQ(ClassList::run("TestHoldr", out, err), 2);
    EXPECT_NE(err.str().find("did you mean \"TestHolder\"?"), std::string::npos) << err.str();
    EXPECT_EQ(ClassList::run("TimeController", out, err), 0);
    EXPECT_NE(out.str().find("TimeController.isGamePaused"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace hc::test
