// The clip-animated hero's punch and kick controller: which enemy its three
// reach rays find, and what each count of landed punches does to the
// practice enemy.
#include <gtest/gtest.h>

#include <string>

#include "hero/HeroAttackController.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/FlagRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Renderer.h"
#include "tests/EngineTestSupport.h"

namespace hc {
namespace {

class AttackFixture : public test::WorldFixture {
protected:
    void SetUp() override {
        test::WorldFixture::SetUp();
        SceneObject& hero = scene().createObject("Hero");
        cube_ = &scene().createObject("RayCube", &hero);
        cube_->setPosition({0, 1, 0});
        attack_ = &hero.add<HeroAttackController>();
        attack_->raycube = cube_->ref();
        hero.add<ClipPlayer>().clips = {"punch", "kick"};
        scene().enter(hero);
    }
    // A small box (0.2 m) standing at `at`, tagged `tag`.
    SceneObject& box(const std::string& name, Vec3 at, const std::string& tag) {
        SceneObject& o = scene().createObject(name);
        o.setTag(tag);
        o.setPosition(at);
        o.add<BoxCollider>().size = Vec3(0.2f);
        scene().enter(o);
        return o;
    }
    // The practice enemy: a box with three body parts and its clips.
    SceneObject& practiceEnemy() {
        SceneObject& o = scene().createObject("Dummy");
        o.setTag("Enemy");
        o.setPosition({0, 1, 30});
        o.add<BoxCollider>();
        o.add<CharacterController>();
        o.add<ClipPlayer>().clips = {"idle", "hit", "death"};
        for (const char* part : {"Head", "Chest", "Legs"})
            scene().createObject(part, &o).add<Renderer>().material = MaterialName{"fresh"};
        scene().enter(o);
        attack_->Enemy1 = o.ref();
        attack_->theNewMaterial = MaterialName{"used"};
        return o;
    }
    SceneObject* cube_ = nullptr;
    HeroAttackController* attack_ = nullptr;
};

TEST_F(AttackFixture, ReachRaysFindAnEnemyInFrontToTheLeftOrToTheRight) {
    enum Slot { None, Front, Left, Right };
    struct Case {
        const char* what;
        Vec3 at;  // where the box stands (the ray cube is at 0 1 0)
        const char* tag;
        float cubeYaw;     // degrees the ray cube is turned
        Vec3 frontOffset;  // added to the origin of the forward ray, world axes
        Slot expected;
    };
    const Case cases[] = {
        {"in front within reach", {0, 1, 0.8f}, "Enemy", 0, Vec3(0), Front},
        {"in front beyond reach", {0, 1, 1.3f}, "Enemy", 0, Vec3(0), None},
        {"to the left", {-0.8f, 1, 0}, "Enemy", 0, Vec3(0), Left},
        {"to the right", {0.8f, 1, 0}, "Enemy", 0, Vec3(0), Right},
        {"behind", {0, 1, -0.8f}, "Enemy", 0, Vec3(0), None},
        {"a ten-life enemy does not count", {0, 1, 0.8f}, "BEnemy", 0, Vec3(0), None},
        {"anything untagged does not count", {0, 1, 0.8f}, "Untagged", 0, Vec3(0), None},
        {"in front of a cube turned east", {0.8f, 1, 0}, "Enemy", 90, Vec3(0), Front},
        {"to the right of a cube turned east", {0, 1, -0.8f}, "Enemy", 90, Vec3(0), Right},
        {"above, reached by the raised forward ray", {0, 2, 0.8f}, "Enemy", 0, Vec3(0, 1, 0), Front},
        {"in front, missed by the raised forward ray", {0, 1, 0.8f}, "Enemy", 0, Vec3(0, 1, 0), None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        cube_->setEulerAngles({0, c.cubeYaw, 0});
        attack_->frontoffSets = c.frontOffset;
        SceneObject& target = box("Target", c.at, c.tag);
        frames(2);
        EXPECT_EQ(attack_->Enemy_1.get() == &target, c.expected == Front);
        EXPECT_EQ(attack_->Enemy_2.get() == &target, c.expected == Left);
        EXPECT_EQ(attack_->Enemy_3.get() == &target, c.expected == Right);
        // Nothing else stands near: the other rays find nobody.
        if (c.expected != Front) EXPECT_FALSE(attack_->Enemy_1.get());
        if (c.expected != Left) EXPECT_FALSE(attack_->Enemy_2.get());
        if (c.expected != Right) EXPECT_FALSE(attack_->Enemy_3.get());
        TearDown();
    }
}

TEST_F(AttackFixture, EachLandedPunchCountMarksOnePartAndTheThirdKnocksTheEnemyDown) {
    struct Case {
        int counter;        // punches landed, as the strike routine leaves it
        const char* parts;  // which of head, chest, legs show the hit look ("u" used, "f" fresh)
        int counterAfter;
        bool knockedDown;
    };
    const Case cases[] = {
        {0, "fff", 0, false},
        {1, "uff", 1, false},
        {2, "fuf", 2, false},
        {3, "ffu", HeroAttackController::kKnockedDown, true},
        {HeroAttackController::kKnockedDown, "fff", HeroAttackController::kKnockedDown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("counter " + std::to_string(c.counter));
        SetUp();
        SceneObject& enemy = practiceEnemy();
        const ObjectRef handle = enemy.ref();
        frames(1);  // the controller starts (the count back to 0)
        HeroAttackController::EnemyCounter1 = c.counter;
        frames(1);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(enemy.child(k)->get<Renderer>()->material.name, c.parts[k] == 'u' ? "used" : "fresh")
                << "part " << k;
        EXPECT_EQ(HeroAttackController::EnemyCounter1, c.counterAfter);
        EXPECT_EQ(enemy.tag(), c.knockedDown ? "Killed" : "Enemy");
        EXPECT_EQ(enemy.get<BoxCollider>()->enabled(), !c.knockedDown);
        EXPECT_EQ(enemy.get<CharacterController>()->enabled(), !c.knockedDown);
        if (c.knockedDown) EXPECT_EQ(enemy.get<ClipPlayer>()->currentClip(), "death");
        // Knocked down, it is gone 4 s later; never otherwise.
        for (int k = 0; k < 235; ++k) world->frame();
        EXPECT_TRUE(handle.get());
        for (int k = 0; k < 10; ++k) world->frame();
        EXPECT_EQ(handle.get() == nullptr, c.knockedDown);
        EXPECT_EQ(HeroAttackController::EnemyCounter1, c.counterAfter);
        TearDown();
    }
}

TEST_F(AttackFixture, APunchCountsOnlyWhenThePracticeEnemyIsInReachAfterTheFirstHundredthOfASecond) {
    struct Case {
        const char* what;
        bool inReach;
        bool gone;  // the enemy has been destroyed before the punch
        int counted;
    };
    const Case cases[] = {
        {"in reach", true, false, 1},
        {"out of reach", false, false, 0},
        {"destroyed while in reach", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SceneObject& buttons = scene().createObject("Punch");
        scene().enter(buttons);
        attack_->PunchBtn = buttons.ref();
        SceneObject& enemy = practiceEnemy();
        enemy.setPosition(c.inReach ? Vec3(0, 1, 0.9f) : Vec3(0, 1, 3));
        frames(2);
        if (c.gone) {
            world->destroy(&enemy);
            frames(1);
        }
        attack_->PunchBtnPress();
        EXPECT_FALSE(buttons.activeSelf());
        for (int k = 0; k < 3; ++k) world->frame();  // 0.05 s
        EXPECT_EQ(buttons.activeSelf(), c.counted == 0) << "the buttons come back at once when nothing lands";
        for (int k = 0; k < 170; ++k) world->frame();  // past 2.71 s
        EXPECT_EQ(HeroAttackController::EnemyCounter1, c.counted);
        EXPECT_TRUE(buttons.activeSelf());
        TearDown();
    }
}

}  // namespace
}  // namespace hc
