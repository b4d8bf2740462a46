// The duel bar's per-frame drain and the seven-marker life display.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/GameDialogs.h"
#include "hero/HealthController.h"
#include "hero/bar2.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Renderer.h"
#include "tests/EngineTestSupport.h"

namespace hc {
namespace {

// Drives the two health displays frame by frame and watches them lead to the failure panel. Each
// test puts the component on a bare object, enters it into the scene, sets the static that game
// code would set (bar2::playerHealth or HealthController::lifecounter), runs frames, and reads
// back scale, materials and the panel. The statics outlive a scene, so two tests dirty them first
// to prove that starting the component resets them. Frames are a sixtieth of a second, which turns
// the frame counts into delays.
class HeroHealth : public test::GameWorldFixture {
protected:
    SceneObject* failed = nullptr;  // the failure dialog's panel
    SceneObject* camera = nullptr;

    void SetUp() override {
        test::GameWorldFixture::SetUp();
        failed = &scene().createObject("Failed");
        failed->setActive(false);
        scene().enter(*failed);
        // The camera is created here but not entered: each test does that itself, after adding any
        // further component and filling in its fields.
        camera = &scene().createObject("MainCamera");
        camera->setTag("MainCamera");
        camera->add<GameDialogs>().failed = failed;
    }
};

TEST_F(HeroHealth, DuelBarDrainsAFixedStepPerFrameWhateverTheTimeScale) {
    SceneObject& bar = scene().createObject("Bar");
    bar.add<bar2>();
    scene().enter(*camera);
    bar2::playerHealth = true;  // left over from an earlier scene
    scene().enter(bar);
    frames(1);
    EXPECT_FALSE(bar2::playerHealth) << "reset when the bar starts";
    EXPECT_FLOAT_EQ(bar.localScale().x, 0.73191f);
    EXPECT_FLOAT_EQ(bar.localScale().z, 0.005145343f);

    // Ten steps of 0.0003 take the width from 0.73191 to 0.72891.
    bar2::playerHealth = true;
    frames(10);
    EXPECT_NEAR(bar.localScale().x, 0.73191f - 10 * 0.0003f, 1e-5);
    // A drain multiplied by scaled time would stop here; a fixed step per frame goes on to
    // 0.72591.
    world->setTimeScale(0);
    frames(10);
    EXPECT_NEAR(bar.localScale().x, 0.73191f - 20 * 0.0003f, 1e-5) << "paused, the drain goes on";
    world->setTimeScale(1);
    bar2::playerHealth = false;
    frames(10);
    EXPECT_NEAR(bar.localScale().x, 0.73191f - 20 * 0.0003f, 1e-5) << "no drain, the bar stays";
}

TEST_F(HeroHealth, EmptyDuelBarFailsTheMissionOnceATenthOfASecondLater) {
    SceneObject& bar = scene().createObject("Bar");
    bar.add<bar2>();
    scene().enter(*camera);
    scene().enter(bar);
    frames(1);
    bar2::playerHealth = true;
    // The cap of 3000 ends the loop if the bar fails to drain, so the test fails instead of
    // hanging.
    int drained = 0;
    while (bar.localScale().x > 0 && drained < 3000) {
        frames(1);
        ++drained;
    }
    // 0.73191 / 0.0003 is 2439.7, so the 2440th step brings the width to zero or below; the
    // tolerance of 1 covers float rounding over that many subtractions.
    EXPECT_NEAR(drained, 2440, 1) << "a full bar lasts about 2440 frames";
    EXPECT_FALSE(bar2::playerHealth) << "cleared once the bar is empty";
    EXPECT_FALSE(failed->activeSelf());
    frames(5);  // 0.083 s
    EXPECT_FALSE(failed->activeSelf());
    // Seven frames in all make 0.117 s, just past the tenth of a second, where five were still
    // short of it.
    frames(2);
    EXPECT_TRUE(failed->activeSelf());
    EXPECT_EQ(world->time().timeScale, 0);
    // The failure stopped time, so it is set running again and the panel put away by hand; a
    // second failure would then show within the next 30 frames, five times the delay.
    world->setTimeScale(1);
    failed->setActive(false);
    frames(30);
    EXPECT_FALSE(failed->activeSelf()) << "the failure routine runs once";
}

TEST_F(HeroHealth, LifeDisplayUsesAMarkerEveryFifteenAndFailsAt105) {
    HealthController& display = camera->add<HealthController>();
    // Pointers to the seven separate fields let one loop fill them in order, life1 first.
    ObjectRef* slots[] = {&display.life1, &display.life2, &display.life3, &display.life4,
                          &display.life5, &display.life6, &display.life7};
    SceneObject* markers[7];
    for (int k = 0; k < 7; ++k) {
        markers[k] = &scene().createObject("life" + std::to_string(k + 1));
        markers[k]->add<Renderer>();
        scene().enter(*markers[k]);
        *slots[k] = markers[k];
    }
    SceneObject& buttons = scene().createObject("Buttons");
    SceneObject& joystick = scene().createObject("Joystick");
    SceneObject& hero = scene().createObject("Superman");
    ClipPlayer& clips = hero.add<ClipPlayer>();
    clips.clips = {"idle", "death"};
    for (SceneObject* o : {&buttons, &joystick, &hero}) scene().enter(*o);
    display.buttons = &buttons;
    display.joystick = &joystick;
    display.superman = &hero;
    display.theNewMaterial = MaterialName{"used"};
    HealthController::lifecounter = 200;  // left over from an earlier scene
    // The camera enters last, when the markers, controls and hero are all assigned, so the display
    // starts with its references complete.
    scene().enter(*camera);
    frames(1);
    EXPECT_EQ(HealthController::lifecounter, 0) << "reset when the display starts";
    // Gives one digit per marker, life1 leftmost, with 1 where the material has been swapped for
    // "used".
    auto used = [&] {
        std::string out;
        for (SceneObject* m : markers) out += m->get<Renderer>()->material.name == "used" ? '1' : '0';
        return out;
    };
    // The number of used markers is the counter divided by 15, rounded down: 14 gives 0, 44 gives
    // 2, and both 90 and 104 give 6. The values rise, as the test does not ask whether a marker is
    // ever given back.
    const std::pair<int, const char*> steps[] = {
        {14, "0000000"}, {15, "1000000"}, {44, "1100000"}, {90, "1111110"}, {104, "1111110"}};
    for (const auto& [counter, want] : steps) {
        HealthController::lifecounter = counter;
        frames(1);
        EXPECT_EQ(used(), want) << "counter " << counter;
    }
    EXPECT_TRUE(buttons.activeSelf());
    // 7 * 15 = 105 uses the last marker, and in that same frame the controls go and the death clip
    // starts.
    HealthController::lifecounter = 105;
    frames(1);
    EXPECT_EQ(used(), "1111111");
    EXPECT_FALSE(buttons.activeSelf());
    EXPECT_FALSE(joystick.activeSelf());
    EXPECT_EQ(clips.currentClip(), "death");
    // The panel is still hidden after 130 frames and up by 133, which puts the delay at about 2.2
    // s.
    frames(130);  // 2.17 s
    EXPECT_FALSE(failed->activeSelf());
    frames(3);
    EXPECT_TRUE(failed->activeSelf());
    EXPECT_EQ(world->time().timeScale, 0);
}

}  // namespace
}  // namespace hc
