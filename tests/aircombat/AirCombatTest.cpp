// The flight kit and the air-combat rules on small hand-built fixtures: the
// touch areas, the flight model's throttle and axis locks, launchers and
// projectiles, deaths that score once, and the content checks of the
// player's aircraft.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "aircombat/DamageManager.h"
#include "aircombat/GameManager.h"
#include "aircombat/GameUI.h"
#include "aircombat/PlayerController.h"
#include "aircombat/TouchScreenVal1.h"
#include "platform/core/FlagRegistry.h"
#include "platform/flight/FlightDeathHandler.h"
#include "platform/flight/FlightModel.h"
#include "platform/flight/FlightTurret.h"
#include "platform/flight/ParticleDisplay.h"
#include "platform/flight/Projectile.h"
#include "platform/flight/WeaponController.h"
#include "platform/flight/WeaponLauncher.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/services/Input.h"
#include "platform/ui/Particles.h"
#include "platform/ui/Screen.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// --- touch areas --------------------------------------------------------------

Touch touch(int id, TouchPhase phase, float x, float y) { return {id, phase, Vec2(x, y)}; }

TEST(TouchArea, TheLastTouchInsideThatHasNotJustBegunGivesTheDrag) {
    TouchScreenVal1 area(0, 0, 640, 620);
    EXPECT_EQ(area.OnDragDirection(true, {touch(1, TouchPhase::Began, 100, 300)}, 720), Vec2(0));
    // A second finger landing after the first does not cancel the first one's drag,
    // but it does move the area's one reference point to where it landed.
    const Vec2 d = area.OnDragDirection(
        false, {touch(1, TouchPhase::Moved, 104, 300), touch(2, TouchPhase::Began, 200, 200)}, 720);
    // Finger 1 began at x 100 and is now at 104, hence a drag of 4; finger 2 has just begun and
    // adds none, although it comes last in the list.
    EXPECT_EQ(d, Vec2(4, 0));
    // The reference point is kept with y counted from the top of the screen: a touch at y 200 on a
    // screen 720 high becomes 720 - 200 = 520.
    EXPECT_EQ(area.controllerPositionTemp, Vec2(200, 520));
    // Touches outside (the right half, the top 100 pixels) are skipped.
    EXPECT_EQ(
        area.OnDragDirection(true, {touch(3, TouchPhase::Moved, 700, 300), touch(4, TouchPhase::Moved, 100, 650)}, 720),
        Vec2(0));
}

TEST(TouchArea, EdgesCountAndAnAreaWithoutWidthGivesFractionsOfZero) {
    struct Case {
        TouchArea area;
        Vec2 at;
        Vec2 slide;
    };
    // Dividing by a width or height of 0 would give NaN for a touch at 0, so the fraction expected
    // on such an axis is 0. The other axis still counts: y 10 in a height of 50 gives 0.2.
    const std::vector<Case> cases = {
        {{0, 0, 640, 50}, {640, 50}, {1, 1}},  // the far corner is inside
        {{0, 0, 640, 50}, {0, 0}, {0, 0}},    {{0, 0, 640, 50}, {320, 25}, {0.5f, 0.5f}},
        {{0, 0, 0, 50}, {0, 10}, {0, 0.2f}},  // a 1-pixel-wide screen: half its width is 0
        {{0, 0, 0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        TouchScreenVal1 t(c.area.x, c.area.y, c.area.width, c.area.height);
        // A touch that has just begun gives no drag but already sets slideVal, so one call is
        // enough.
        t.OnDragDirection(true, {touch(1, TouchPhase::Began, c.at.x, c.at.y)}, 720);
        SCOPED_TRACE(t.describe() + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_TRUE(std::isfinite(t.slideVal.x) && std::isfinite(t.slideVal.y));
        EXPECT_NEAR(t.slideVal.x, c.slide.x, 1e-6f);
        EXPECT_NEAR(t.slideVal.y, c.slide.y, 1e-6f);
    }
}

// --- the player's aircraft ------------------------------------------------------

struct Aircraft : WorldFixture {
    // Both pointers are null until build() has run, so a test calls build() before it uses them.
    SceneObject* plane = nullptr;
    FlightModel* fm = nullptr;

    // An aircraft at 100 m flying along +Z, without a body unless asked.
    void build(bool body = false, bool controls = false) {
        SceneObject& o = scene().createObject("Plane");
        o.setTag("Player");
        o.setPosition(Vec3(0, 100, 0));
        if (body) {
            o.add<BoxCollider>().size = Vec3(8, 1.5f, 7);
            auto& b = o.add<PhysicsBody>();
            b.useGravity = false;
            b.mass = 2000;
        }
        fm = &o.add<FlightModel>();
        fm->Speed = 40;
        if (controls) {
            o.add<WeaponController>();
            o.add<PlayerController>();
        }
        scene().enter(o);
        plane = &o;
    }
};

TEST_F(Aircraft, MoreThrottleCruisesFasterAndNoneFallsToTheFloorOfSimpleControl) {
    build();
    fm->SimpleControl = true;
    frames(1);
    // The throttle is given again before each of the 600 frames, long enough for the speed to
    // settle. The aircraft is not reset between calls, so a run starts at the speed the one before
    // it ended with.
    auto cruise = [&](float throttle) {
        for (int i = 0; i < 600; ++i) {
            fm->SpeedUp(throttle);
            frames(1);
        }
        return fm->Speed;
    };
    const float full = cruise(1), half = cruise(0.5f), none = cruise(0);
    EXPECT_GT(full, half + 2);
    EXPECT_LT(full, fm->MaxSpeed);
    EXPECT_FLOAT_EQ(none, fm->MinSpeed);
    // A negative or broken throttle is no throttle, never a speed of NaN.
    fm->SpeedUp(std::numeric_limits<float>::quiet_NaN());
    // The NaN and the -1 both arrive before the same frame, with the aircraft already at MinSpeed,
    // so the speed must come out unchanged.
    fm->SpeedUp(-1);
    frames(1);
    EXPECT_FLOAT_EQ(fm->Speed, fm->MinSpeed);
}

TEST_F(Aircraft, ALockedAxisLeansNoFurtherThanItsLimitAndLevelsOffWhenLetGo) {
    build();
    fm->SimpleControl = true;
    fm->FixedZ = true;  // roll locked, pitch free
    frames(1);
    // The stick is set once and acts through all 240 frames, as it holds its value until the next
    // AxisControl call.
    fm->AxisControl(Vec2(3.5f, -1));
    for (int i = 0; i < 240; ++i) frames(1);
    EXPECT_NEAR(fm->roll(), fm->LockLimit, 1e-3f);
    // This stick gives a negative pitch, so leaning past the limit means a value below -LockLimit.
    const float climbing = fm->pitch();
    EXPECT_LT(climbing, -fm->LockLimit) << "the free axis leans past the locked one's limit";
    EXPECT_GT(fm->heading(), 30) << "banked right, it turns right";
    fm->AxisControl(Vec2(0, 0));
    for (int i = 0; i < 240; ++i) frames(1);
    EXPECT_NEAR(fm->roll(), 0, 0.5f) << "the locked axis came back to level";
    EXPECT_NEAR(fm->pitch(), climbing, 5) << "the free one stays where it was put";
}

TEST_F(Aircraft, TheRudderTurnsAtOnceByFrameTimeAndAHeldHeadingIgnoresIt) {
    build();
    frames(1);
    const float before = fm->heading();
    fm->TurnControl(1.5f);
    // No frame runs between the two readings, so the whole change comes from inside TurnControl:
    // frame time times input times YawSpeed.
    EXPECT_NEAR(fm->heading() - before, world->time().deltaTime * 1.5f * fm->YawSpeed, 1e-4f);
    fm->FixedY = true;
    // The heading is still compared with the one from before the first call, so a second turn
    // would show as twice the expected change.
    fm->TurnControl(1.5f);
    EXPECT_NEAR(fm->heading() - before, world->time().deltaTime * 1.5f * fm->YawSpeed, 1e-4f);
}

TEST_F(Aircraft, TheTouchAreasAreFlagsThatRestoreToNone) {
    // The size is set before the controls exist, because the areas are cut from it: 1281 / 2 gives
    // 640 in whole pixels, and 720 - 100 gives the height of 620.
    world->service<Screen>().setSize(1281, 720);  // an odd width: half of it is whole pixels
    build(false, true);
    const FlagInfo* steering = FlagRegistry::instance().find("PlayerController.controllerTouch");
    const FlagInfo* strip = FlagRegistry::instance().find("PlayerController.sliceTouch");
    ASSERT_TRUE(steering && strip);
    EXPECT_EQ(steering->loadValue.as<std::string>(), "none");
    frames(1);
    EXPECT_EQ(steering->get().as<std::string>(), "0 0 640 620");
    EXPECT_EQ(strip->get().as<std::string>(), "0 0 640 50");
    EXPECT_FALSE(steering->set(Value("0 0 10 10"))) << "an area is made by the controls, not written";
    // Both areas are statics of PlayerController, so restoring the flags clears them while the
    // aircraft is still in the scene.
    FlagRegistry::instance().restoreAll();
    EXPECT_EQ(PlayerController::controllerTouch, nullptr);
    EXPECT_EQ(PlayerController::sliceTouch, nullptr);
    // Without its areas the control step is skipped, not crashed into.
    frames(1);
}

TEST_F(Aircraft, OnADesktopTheMouseHeldDownIsTheFinger) {
    build(false, true);
    frames(1);
    Input& input = world->service<Input>();
    // The press and the move need a frame each: the first frame sees a touch that has just begun,
    // which sets the reference point and gives no drag.
    input.setPointer(Vec2(100, 300), true);
    frames(1);
    input.setPointer(Vec2(103, 300), true);
    frames(1);
    // A drag of 3 pixels reads as 3.5 on the stick, so stickInput is not the raw pixel distance.
    EXPECT_NEAR(fm->stickInput.x, 3.5f, 1e-4f);
    // The button is let go before the platform changes, so the desktop drag is not still held when
    // the second half starts.
    input.setPointer(Vec2(103, 300), false);
    frames(2);
    // On the phone only touches steer: the same mouse does nothing.
    world->setAndroid(true);
    input.setPointer(Vec2(200, 300), true);
    frames(1);
    input.setPointer(Vec2(203, 300), true);
    frames(1);
    EXPECT_NEAR(fm->stickInput.x, 0, 1e-4f);
}

// --- weapons ------------------------------------------------------------------

TEST_F(Aircraft, AWeaponIndexBeyondTheListFiresNothingAndTimeStoppedFiresNothing) {
    build(true, true);
    SceneObject& gun = scene().createObject("Gun", plane);
    auto& launcher = gun.add<WeaponLauncher>();
    launcher.Missile = TemplateRef{"ScenarioCrate"};  // any template will do for a count
    launcher.FireRate = 0.5f;
    scene().enter(gun);
    frames(1);
    const auto crates = [&] { return scene().findAllWithTag("Crate").size(); };
    auto* wc = plane->get<WeaponController>();
    // The test adds nothing to WeaponLists: the launcher on the child object Gun was picked up
    // without its help. With one entry, the valid index is 0.
    ASSERT_EQ(wc->WeaponLists.size(), 1u);
    // With one weapon, 1 is the first index past the end, 3 lies further out and -1 lies before
    // the start.
    for (int index : {1, 3, -1}) {
        WeaponController::CurrentWeapon = index;
        EXPECT_EQ(wc->current(), nullptr);
        wc->LaunchWeapon();
    }
    EXPECT_EQ(crates(), 0u);
    // CurrentWeapon is a static and still holds -1 from the loop, so it needs a valid index before
    // the launch that should work.
    WeaponController::CurrentWeapon = 0;
    wc->LaunchWeapon();
    EXPECT_EQ(crates(), 1u);
    EXPECT_FALSE(launcher.Shoot()) << "faster than its fire rate";
    world->setTimeScale(0);
    for (int i = 0; i < 60; ++i) frames(1);
    EXPECT_FALSE(launcher.Shoot()) << "time stands still";
    world->setTimeScale(1);
    // The 60 stopped frames did not count towards the wait; these 31 at normal speed do, and they
    // are enough for a FireRate of 0.5.
    for (int i = 0; i < 31; ++i) frames(1);
    EXPECT_TRUE(launcher.Shoot());
    EXPECT_EQ(crates(), 2u);
}

// A wall 20 cm thick with hit points, hit by a round far faster than the
// wall is thick per physics step: the sweep of its way still finds it.
TEST_F(Aircraft, AFastRoundCannotPassThroughAThinTargetAndNeverHitsItsShooter) {
    build(true);
    SceneObject& wall = scene().createObject("Wall");
    wall.setPosition(Vec3(0, 100, 60));
    wall.add<BoxCollider>().size = Vec3(10, 10, 0.2f);
    auto& hp = wall.add<DamageManager>();
    hp.HP = 100;
    scene().enter(wall);

    SceneObject& round = scene().createObject("Round");
    round.setPosition(Vec3(0, 100, 0));  // inside the shooter's own collider
    round.add<SphereCollider>().isTrigger = true;
    auto& body = round.add<PhysicsBody>();
    body.useGravity = false;
    auto& p = round.add<Projectile>();
    p.Damage = 30;
    // In one step the round covers 150 times the wall's thickness, so a look at the step positions
    // alone could miss the wall.
    p.Speed = 1500;  // 30 m per physics step
    // The owner is set before the round enters the scene, since the round starts out overlapping
    // the shooter's collider.
    p.Owner = plane->ref();
    scene().enter(round);
    // The hit destroys the round, so the test follows it through a reference that turns null and
    // does not touch the round itself again.
    const ObjectRef roundRef = round.ref();
    for (int i = 0; i < 30 && roundRef.get(); ++i) frames(1);
    EXPECT_EQ(roundRef.get(), nullptr) << "the round is spent";
    EXPECT_EQ(hp.HP, 70);
    EXPECT_EQ(plane->get<FlightModel>(), fm) << "the shooter is untouched";
}

// --- deaths -------------------------------------------------------------------

struct Battle : WorldFixture {
    GameManager* game = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        SceneObject& rules = scene().createObject("BattleCenter");
        game = &rules.add<GameManager>();
        scene().enter(rules);
    }
    // Puts a target into the scene whose death handler calls the operation named by the string,
    // written as Class.Operation, and is worth 50 points.
    DamageManager& target(const std::string& name, int hp, const std::string& operation) {
        SceneObject& o = scene().createObject(name);
        auto& dm = o.add<DamageManager>();
        dm.HP = hp;
        auto& h = o.add<FlightDeathHandler>();
        h.Operation = operation;
        h.Score = 50;
        scene().enter(o);
        return dm;
    }
};

TEST_F(Battle, TwoHitsThatBothReachZeroKillAndScoreOnce) {
    DamageManager& dm = target("AA1", 100, "GameManager.AddScore");
    frames(1);
    // This counter is a static and may hold kills from an earlier test.
    GameUI::count = 0;
    dm.ApplyDamage(100, {});
    // The first hit took HP from 100 to 0 and ran the death handler. This one must neither take HP
    // to -30 nor run the handler again, which would give 2 kills and 100 points.
    dm.ApplyDamage(30, {});  // the second round of the same burst, before the object is gone
    EXPECT_EQ(dm.HP, 0);
    EXPECT_EQ(game->Killed, 1);
    EXPECT_EQ(game->Score, 50);
    EXPECT_EQ(GameUI::count, 1);
    // The object goes in this frame, so dm must not be used from here on.
    frames(1);
    EXPECT_EQ(scene().findByName("AA1"), nullptr);
}

TEST_F(Battle, ADeathHandlerNamesARealOperationOrTheCheckSaysWhatToWrite) {
    struct Case {
        const char* operation;
        bool fine;
    };
    for (const Case& c :
         {Case{"GameManager.AddScore", true}, Case{"GameManager.GameOver", true}, Case{"GameManager", false},
          Case{"GameManager.AddScores", false}, Case{".AddScore", false}, Case{"Nobody.AddScore", false}}) {
        SceneObject& o = scene().createObject(c.operation);
        auto& h = o.add<FlightDeathHandler>();
        h.Operation = c.operation;
        std::vector<ContentError> found;
        h.classInfo().check(h, found);
        EXPECT_EQ(found.empty(), c.fine) << c.operation;
        if (!found.empty()) {
            EXPECT_EQ(found[0].field, "Operation");
            EXPECT_NE(found[0].fix.find("GameManager.AddScore"), std::string::npos);
        }
        // At run time a bad one is logged and does nothing.
        h.OnDead({});
    }
    // OnDead ran for all six handlers; GameOver is a real operation but counts no kill, so one is
    // left.
    EXPECT_EQ(game->Killed, 1) << "only the good AddScore scored";
}

// --- content checks -------------------------------------------------------------

struct KitChecks : WorldFixture {};

TEST_F(KitChecks, EachKitPartNamesWhatItLacks) {
    SceneObject& bare = scene().createObject("Bare");  // no launcher, no particles
    struct Case {
        const char* what;
        Component* part;
        const char* field;
    };
    SceneObject& rack = scene().createObject("Rack");
    auto& launcher = rack.add<WeaponLauncher>();
    // The lock angle makes this a launcher that needs tags to lock on to. Its Missile is left
    // unset too, so it serves two of the cases.
    launcher.LockAngle = 20;
    launcher.TargetTags.clear();
    auto& weapons = scene().createObject("Weapons").add<WeaponController>();
    weapons.WeaponLists = {bare.ref()};
    auto& display = scene().createObject("Fire").add<ParticleDisplay>();
    auto& turret = scene().createObject("Turret").add<FlightTurret>();
    turret.Gun = bare.ref();
    const std::vector<Case> cases = {
        {"a launcher without a projectile", &launcher, "Missile"},
        {"a locking launcher without tags", &launcher, "TargetTags"},
        {"a weapon list entry without a launcher", &weapons, "WeaponLists"},
        {"a fire display without particles or shape", &display, "Shape"},
        {"a turret whose gun cannot fire", &turret, "Gun"},
    };
    for (const Case& c : cases) {
        std::vector<ContentError> found;
        c.part->classInfo().check(*c.part, found);
        // Other findings on the same part are allowed; one must match the field, carry a fix and
        // give the path of the object.
        const bool named = std::any_of(found.begin(), found.end(), [&](const ContentError& e) {
            return e.field == c.field && !e.fix.empty() && e.object == c.part->object().path();
        });
        EXPECT_TRUE(named) << c.what;
    }
}

TEST_F(Aircraft, ThePlayersCheckNamesEachMissingPartAndTheFieldToSet) {
    build(false, true);
    auto* pc = plane->get<PlayerController>();
    SceneObject& aa3 = scene().createObject("AA3");
    SceneObject& life = scene().createObject("Life1", &aa3);
    SceneObject& wrong = scene().createObject("AA4");
    pc->AA3 = aa3.ref();
    pc->life1AA3 = life.ref();  // life2AA3 missing
    // Two things are wrong with this slot: the object's name does not match it, and neither of its
    // markers is set, so life1AA5 and life2AA5 are expected as well.
    pc->AA5 = wrong.ref();      // the object named "AA4" in the AA5 slot
    pc->life2AA6 = life.ref();  // a marker without its target
    std::vector<ContentError> found;
    pc->classInfo().check(*pc, found);
    std::vector<std::string> fields;
    for (const ContentError& e : found) fields.push_back(e.field);
    for (const char* f : {"heliSound", "life2AA3", "AA5", "life1AA5", "life2AA5", "AA6"})
        EXPECT_NE(std::find(fields.begin(), fields.end(), f), fields.end()) << f;
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "life1AA3"), 0);
}

}  // namespace
}  // namespace hc::test
