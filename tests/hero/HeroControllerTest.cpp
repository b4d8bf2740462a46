// What the hero's controller does with touches that a scenario cannot make: a
// cash pick-up touched twice before it is gone.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/services/Audio.h"
#include "platform/services/PrefStore.h"
#include "tests/EngineTestSupport.h"

namespace hc {
namespace {

TEST(HeroController, CashTouchedTwiceBeforeItIsGoneIsCollectedOnce) {
    const auto program = test::freshWorld();  // the game's own templates
    World& world = *program;
    const Quat none(1, 0, 0, 0);
    SceneObject* hero = world.instantiate(TemplateRef{"Hero"}, {0, 0, 0}, none);
    SceneObject* cash = world.instantiate(TemplateRef{"Cash"}, {0, 0.6f, 3}, none);
    ASSERT_TRUE(hero && cash);
    world.frame();
    world.prefs().setInt("myCash", 5);
    const ObjectRef pickup = cash->ref();
    world.scene().physics().simulateControllerHit(*hero, *cash);
    world.scene().physics().simulateControllerHit(*hero, *cash);
    EXPECT_EQ(world.service<Audio>().played(pickup, "cash"), 1);
    EXPECT_EQ(world.prefs().getInt("myCash"), 15);
    world.frame();
    EXPECT_FALSE(pickup.get());
}

}  // namespace
}  // namespace hc
