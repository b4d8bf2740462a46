// What the window shows and plays in answer to the game, on the first
// mission: the hero's hurt (the red edge, and the hurt sound no more than a
// few times a second), the flash on an enemy whose life goes down, and the
// cash picked up; nothing of it for what was there before or in the last scene.
#include <gtest/gtest.h>

#include <memory>

#include "app/window/PlayFeedback.h"
#include "enemies/EnemyController.h"
#include "hero/herohealth.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"
#include "tests/EngineTestSupport.h"

namespace hc {
namespace {

class PlayFeedbackTest : public test::GameWorldFixture {
protected:
    void SetUp() override {
        test::GameWorldFixture::SetUp();
        world->prefs().setInt("myCash", 30);  // saved from earlier missions
        ASSERT_TRUE(world->loadScene(3));
        run(30);
        health = world->scene().findFirst<herohealth>();
        ASSERT_TRUE(health);
    }
    // Frames of 1/60 s, each looked at as the window does.
    void run(int frames) {
        for (int f = 0; f < frames; ++f) {
            world->frame(1.f / 60);
            feedback.update(*world);
        }
    }
    PlayFeedback feedback;
    herohealth* health = nullptr;
};

TEST_F(PlayFeedbackTest, TheHeroLosingHealthReddensTheEdgeAndSoundsNowAndThen) {
    EXPECT_EQ(feedback.hurt(), 0.f);
    EXPECT_FALSE(feedback.hurtSound());
    // Bleeding every frame for a second: the edge stays, the sound comes a few times, not every frame.
    int sounds = 0;
    for (int f = 0; f < 60; ++f) {
        health->lifecount -= 0.002f;
        run(1);
        EXPECT_GT(feedback.hurt(), 0.9f) << "frame " << f;
        sounds += feedback.hurtSound() ? 1 : 0;
    }
    EXPECT_GE(sounds, 2);
    EXPECT_LE(sounds, 4);
    // Once he stops losing health the edge fades away within a second, in silence.
    run(1);
    EXPECT_FALSE(feedback.hurtSound());
    run(60);
    EXPECT_EQ(feedback.hurt(), 0.f);
}

TEST_F(PlayFeedbackTest, AnEnemyLosingLifeFlashesAMoment) {
    SceneObject* enemy = world->instantiate(TemplateRef{"Enemy"}, Vec3(20, 0, 20), Quat(1, 0, 0, 0));
    SceneObject* other = world->instantiate(TemplateRef{"Enemy"}, Vec3(24, 0, 20), Quat(1, 0, 0, 0));
    ASSERT_TRUE(enemy && other);
    run(2);
    EXPECT_EQ(feedback.flash(enemy->serial()), 0.f) << "an enemy's first life is no blow";
    enemy->get<EnemyController>()->enemylifecount -= 1;
    run(1);
    EXPECT_GT(feedback.flash(enemy->serial()), 0.9f);
    EXPECT_EQ(feedback.flash(other->serial()), 0.f);
    run(20);
    EXPECT_EQ(feedback.flash(enemy->serial()), 0.f);
}

TEST_F(PlayFeedbackTest, CashPickedUpShowsItsWorthAndTheTotalForAWhile) {
    EXPECT_FALSE(feedback.cash()) << "the cash saved before the mission is no pick-up";
    world->prefs().setInt("myCash", 40);
    run(1);
    const std::optional<PlayFeedback::CashPop> pop = feedback.cash();
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->amount, 10);
    EXPECT_EQ(pop->total, 40);
    run(60);
    ASSERT_TRUE(feedback.cash());
    EXPECT_NEAR(feedback.cash()->age, 1.f, 0.05f);
    run(static_cast<int>(PlayFeedback::kCashSeconds * 60));
    EXPECT_FALSE(feedback.cash());

    // A pick-up in the frame the next mission loads is not shown in it, nor is a hurt.
    health->lifecount -= 0.1f;
    run(1);
    world->prefs().setInt("myCash", 50);
    ASSERT_TRUE(world->loadScene(4));
    run(1);
    EXPECT_FALSE(feedback.cash());
    EXPECT_EQ(feedback.hurt(), 0.f);
}

}  // namespace
}  // namespace hc
