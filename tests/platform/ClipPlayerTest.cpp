// The clip player: play, cross-fade, stop, the clip last played, clip lengths
// and unknown clips.
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Log.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Drives a clip player on the child object Hero/Body and reads the outcome back from its current
// clip, its playing state and the game log. Lengths pair with clip names by position, so the
// shorter list leaves the last name on the default length. Time passes through whole frames: the
// helper divides seconds by the world's frame step and rounds to the nearest count, which is why
// the checks stand a little before and after a clip's end instead of exactly on it.
class Clips : public WorldFixture {
protected:
    ClipPlayer* player = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        SceneObject& root = scene().createObject("Hero");
        SceneObject& body = scene().createObject("Body", &root);
        player = &body.add<ClipPlayer>();
        player->clips = {"idle", "run", "death"};
        player->lengths = {1.0f, 0.5f};  // "death" has none: 1 s
        scene().enter(root);
    }
    // Runs frames worth `seconds` of the fixed frame step.
    void seconds(float s) { frames(static_cast<int>(s / world->frameStep() + 0.5f)); }
};

TEST_F(Clips, PlayRunsAClipForItsLengthAndKeepsItAsTheCurrentClip) {
    EXPECT_EQ(player->currentClip(), "");
    EXPECT_FALSE(player->isPlaying());
    ASSERT_TRUE(player->play("run"));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(player->isPlaying("run"));
    EXPECT_FALSE(player->isPlaying("idle"));
    seconds(0.4f);
    EXPECT_TRUE(player->isPlaying("run"));
    // 0.4 s and 0.2 s make 0.6 s, past the 0.5 s of "run": the clip ends by itself, yet stays the
    // current one.
    seconds(0.2f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentClip(), "run");

    ASSERT_TRUE(player->play("death"));  // no length given: 1 s
    seconds(0.9f);
    EXPECT_TRUE(player->isPlaying("death"));
    seconds(0.2f);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(Clips, CrossFadeSwitchesAtOnceAndStopKeepsTheLastClip) {
    player->play("idle");
    seconds(0.5f);
    ASSERT_TRUE(player->crossFade("run", 0.3f));
    // No frame has run since the call, so the new clip counts as current from the start of the 0.3
    // s fade, not from its end.
    EXPECT_EQ(player->currentClip(), "run");
    EXPECT_TRUE(player->isPlaying("run"));
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentClip(), "run");
}

TEST_F(Clips, UnknownClipIsLoggedWithObjectAndClipAndChangesNothing) {
    player->play("idle");
    // Counted after the valid play, so the two failures must land at `before` and `before + 1`;
    // the size assertion below guards those two lookups.
    const std::size_t before = gameLog().lines().size();
    EXPECT_FALSE(player->play("fly"));
    EXPECT_FALSE(player->crossFade("swim"));
    ASSERT_EQ(gameLog().lines().size(), before + 2);
    EXPECT_NE(gameLog().lines()[before].find("\"Hero/Body\""), std::string::npos) << gameLog().lines()[before];
    EXPECT_NE(gameLog().lines()[before].find("\"fly\""), std::string::npos);
    EXPECT_NE(gameLog().lines()[before + 1].find("\"swim\""), std::string::npos);
    EXPECT_TRUE(player->isPlaying("idle"));
}

TEST_F(Clips, PlayOnStartStartsWhenTheObjectBecomesActive) {
    SceneObject& o = scene().createObject("Walker");
    // Made inactive before it enters the scene, so that entering alone must not start the clip. No
    // frame runs after the activation either: switching the object on starts it directly.
    o.setActive(false);
    ClipPlayer& p = o.add<ClipPlayer>();
    p.clips = {"walk"};
    p.playOnStart = "walk";
    scene().enter(o);
    EXPECT_EQ(p.currentClip(), "");
    o.setActive(true);
    EXPECT_TRUE(p.isPlaying("walk"));
}

}  // namespace
}  // namespace hc::test
