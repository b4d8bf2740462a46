// Game flow on the real scenes: menus, level selection and saved progress,
// outcome dialogs with pause and the level timer, the selection screen, adverts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/AdManager.h"
#include "flow/AdNetworkID_Android.h"
#include "flow/GameDialogs.h"
#include "flow/LevelSelection.h"
#include "flow/Mybutton.h"
#include "flow/TimeController.h"
#include "flow/excavatorselectionscript.h"
#include "hero/HeroController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/services/Audio.h"
#include "platform/services/Device.h"
#include "platform/services/Input.h"
#include "platform/services/NativeBridge.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/WorldText.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// A world on the game's own content (content/), every flag at its load value.
class FlowWorld : public GameWorldFixture {
protected:
    // A fresh world on the game's content, as on an Android phone or the desktop.
    void start(bool android) {
        WorldOptions o;  // empty contentDir: the real content
        o.android = android;
        WorldFixture::start(o);
    }
    // Loads scene `index` and runs its first frame.
    void load(int index) {
        // An ASSERT in a helper ends the helper, not the test that called it.
        ASSERT_TRUE(world->loadScene(index));
        world->frame();
        // The index is read after the frame, so a scene that switches away in its first frame is
        // noticed too.
        ASSERT_EQ(world->sceneIndex(), index) << testing::PrintToString(world->loadErrors());
    }
    SceneObject& named(const std::string& name) {
        SceneObject* o = scene().findByName(name);
        if (!o) ADD_FAILURE() << "no object named " << name;
        return *o;
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = scene().findByPath(path);
        if (!o) ADD_FAILURE() << "no object at " << path;
        return *o;
    }
    // False as well when the object is active itself but one of its parents is hidden.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    // Presses the first pressable button bound to `op` with `args`, then runs a frame.
    void press(const std::string& op, const std::vector<std::string>& args = {}) {
        // The search ends with the first match. It must not go on after the frame, because the
        // press may have replaced the scene that owns the remaining buttons.
        for (Button* b : scene().findAll<Button>()) {
            if (b->pressable() && b->boundTo(op, args)) {
                std::string error;
                ASSERT_TRUE(b->press(&error)) << op << ": " << error;
                world->frame();
                return;
            }
        }
        FAIL() << "no pressable button bound to " << op;
    }
    // Taps the object's centre as the main camera sees it (down next frame), then runs two frames.
    void tap(const SceneObject& o) {
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        // The position goes through the camera, so a tap follows an object that has moved in the
        // scene. The depth is dropped.
        const Vec3 p = cam->worldToScreenPoint(o.position());
        world->service<Input>().queueTap(Vec2(p.x, p.y));
        frames(2);
    }
    // The mission's outcome as the component that decides it raises it: a
    // direct call of the dialogs on the main camera (missions have no button for it).
    void raise(const std::string& op) {
        GameDialogs* d = scene().findFirst<GameDialogs>();
        ASSERT_NE(d, nullptr);
        // Only these two outcomes are known; another name fails the test instead of passing
        // unnoticed.
        if (op == "Dia_Success") d->Dia_Success();
        else if (op == "Dia_Failed")
            d->Dia_Failed();
        else
            FAIL() << op;
        world->frame();
    }
    // Plays a mission's opening up to its card and presses play (at most 30 s).
    void startPlay() {
        // 1800 frames make 30 s at 60 frames a second. Buttons are looked at before the frame
        // runs, so a card that is already up is pressed at once.
        for (int f = 0; f < 1800; ++f) {
            for (Button* b : scene().findAll<Button>())
                if (b->pressable() && b->boundTo("Btn_Play", {})) {
                    // This runs one frame of its own, so play is already one frame old when the
                    // helper returns.
                    press("Btn_Play");
                    return;
                }
            world->frame();
        }
        FAIL() << "the mission card's play button never came";
    }
    // The four buttons the dialogs hide and show (those the scene has).
    std::vector<SceneObject*> vehicleControls() {
        GameDialogs* d = scene().findFirst<GameDialogs>();
        std::vector<SceneObject*> out;
        for (const ObjectRef* r : {&d->kickbtn, &d->punchbtn, &d->gearpad, &d->siren})
            if (SceneObject* o = r->get()) out.push_back(o);
        return out;
    }
    void backKey() {
        world->service<Input>().queueBackKey();
        frames(2);
    }
    AdService& ads() { return world->service<AdService>(); }
    float volume() { return world->service<Audio>().listenerVolume(); }
    // Covers only what was logged since the last scene load or mark, so a line must be looked for
    // before the next load.
    std::string log() { return gameLog().sinceSceneLoad(); }
    // An absent key reads as 0, the same as a stored 0.
    int prefs(const char* key) { return world->prefs().getInt(key, 0); }
};

// --- level selection and saved progress ------------------------------------

struct UnlockCase {
    int stored;  // -1: key absent
    int storedAfter;
    int unlocked;
};

// The test framework builds a new fixture for each case, so one case's fixture object is not
// reused by the next.
class LevelUnlock : public FlowWorld, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelUnlock, OpensAsManyButtonsAsTheSavedProgressAllows) {
    const UnlockCase c = GetParam();
    // For -1 nothing is written, so the screen itself has to cope with the missing key.
    if (c.stored != -1) world->prefs().setInt("LevelOpen", c.stored);
    // An arbitrary value other than 0, so that the last check proves the screen resets it.
    LevelSelection::lnumber = 9;
    load(2);
    frames(1);
    EXPECT_EQ(prefs("LevelOpen"), c.storedAfter);
    // With 7 unlocked, buttons 1 to 7 can be used and show no lock, while 8 to 15 are the reverse.
    // The lock is the first child of each button.
    for (int n = 1; n <= 15; ++n) {
        SceneObject& b = at("Canvas/Levels/Level" + std::to_string(n));
        const bool open = n <= c.unlocked;
        EXPECT_EQ(b.get<Button>()->interactable, open) << "level " << n;
        EXPECT_EQ(b.child(0)->activeSelf(), !open) << "lock of level " << n;
    }
    EXPECT_EQ(LevelSelection::lnumber, 0);  // reset when the screen starts
}

// The cases cover both ends of the range: a missing or negative value becomes 1, and 16 is cut to
// 15, but 18 stays stored as it is and still opens only the fifteen buttons there are.
INSTANTIATE_TEST_SUITE_P(Flow, LevelUnlock,
                         ::testing::Values(UnlockCase{-1, 1, 1},    // fresh install
                                           UnlockCase{16, 15, 15},  // finished level 15
                                           UnlockCase{7, 7, 7},
                                           UnlockCase{18, 18, 15},  // after story 3: all, no overrun
                                           UnlockCase{-4, 1, 1}));  // outside edit: treated as fresh

TEST_F(FlowWorld, LevelButtonShowsTheLoadingBarWhichLoadsThatLevel) {
    // Must be stored before the load, since the screen sets its buttons from the saved value when
    // it starts.
    world->prefs().setInt("LevelOpen", 3);
    load(2);
    frames(1);
    EXPECT_FALSE(shown("Canvas/Loading"));
    press("button", {"3"});
    EXPECT_EQ(LevelSelection::lnumber, 3);
    EXPECT_TRUE(shown("Canvas/Loading"));
    // Long enough for the bar to begin filling, short enough that it is not yet full and the level
    // not yet loaded.
    frames(2);
    Image* bar = at("Canvas/Loading/Bar").get<Image>();
    EXPECT_GT(bar->fillAmount, 0.0f);
    EXPECT_LT(bar->fillAmount, 1.0f);
    // Waits at most 60 frames and stops as soon as the scene changes. Level 3 is scene 5, because
    // the levels begin at scene 3.
    for (int k = 0; k < 60 && world->sceneIndex() == 2; ++k) frames(1);
    EXPECT_EQ(world->sceneIndex(), 5);  // "level3"
}

TEST_F(FlowWorld, LockedLevelButtonCannotBePressed) {
    // Nothing is saved here, so only level 1 is open.
    load(2);
    frames(1);
    EXPECT_FALSE(at("Canvas/Levels/Level2").get<Button>()->pressable());
}

TEST_F(FlowWorld, BackButtonOfLevelSelectionLoadsTheMainMenu) {
    load(2);
    // The name is matched as the scene binds it, so its spelling here must stay the same as there.
    press("backbuttton");
    EXPECT_EQ(world->sceneIndex(), 0);
}

// --- outcome dialogs -------------------------------------------------------

struct SuccessCase {
    int scene;
    int before;  // -1: absent
    int after;
};

class SuccessProgress : public FlowWorld, public ::testing::WithParamInterface<SuccessCase> {};

// A success stores the scene index minus 1, unless more is saved already: scene 3 turns 1 into 2
// but leaves 5 alone.
TEST_P(SuccessProgress, RaisesLevelOpenButNeverLowersIt) {
    const SuccessCase c = GetParam();
    if (c.before >= 0) world->prefs().setInt("LevelOpen", c.before);
    load(c.scene);
    frames(2);  // the advert requested at start has loaded
    raise("Dia_Success");
    EXPECT_EQ(prefs("LevelOpen"), c.after);
}

// Scene 17 raises 15 to 16, and scene 19 raises 3 straight to 18. The -1 case shows that a missing
// key counts as lower than any result.
INSTANTIATE_TEST_SUITE_P(Flow, SuccessProgress,
                         ::testing::Values(SuccessCase{3, 1, 2}, SuccessCase{3, 5, 5}, SuccessCase{5, 7, 7},
                                           SuccessCase{3, -1, 2}, SuccessCase{17, 15, 16}, SuccessCase{19, 3, 18}));

TEST_F(FlowWorld, OutcomeDialogsFreezeTheGameShowAnAdvertAndHideTheControls) {
    struct Case {
        const char* op;
        const char* panel;
    };
    for (const Case c : {Case{"Dia_Success", "GUI/Success"}, Case{"Dia_Failed", "GUI/Failed"}}) {
        SCOPED_TRACE(c.op);
        load(6);
        // Play has to begin first, because the pause button appears only then and its absence
        // later would otherwise prove nothing.
        startPlay();
        // Counted after the opening, so that only an advert shown by the dialog itself makes the
        // difference of 1.
        const int shownBefore = ads().interstitialsShown();
        raise(c.op);
        EXPECT_TRUE(shown(c.panel));
        EXPECT_TRUE(shown("GUI/allBG"));
        EXPECT_TRUE(TimeController::isGamePaused);
        EXPECT_EQ(volume(), 0.0f);
        EXPECT_EQ(ads().interstitialsShown(), shownBefore + 1);
        EXPECT_FALSE(shown("GUI/Heart/PauseLiL"));
        for (SceneObject* o : vehicleControls()) EXPECT_FALSE(o->activeInHierarchy()) << o->path();
        // Leaving through the menu must also undo the mute, or the second round would begin
        // silent.
        press("Btn_Main");
        EXPECT_EQ(world->sceneIndex(), 0);
        EXPECT_EQ(volume(), 1.0f);
    }
}

TEST_F(FlowWorld, DialogOpensWithoutAnAdvertWhenNoneIsReady) {
    // Set before the load, because the scene asks for its advert as it starts.
    ads().setFill(false);
    load(3);
    frames(2);
    EXPECT_NE(log().find("HandleInterstitialFailedToLoad event received with message: "), std::string::npos);
    raise("Dia_Failed");
    EXPECT_TRUE(shown("GUI/Failed"));
    EXPECT_EQ(ads().interstitialsShown(), 0);
    EXPECT_NE(log().find("Interstitial is not ready yet"), std::string::npos);
}

struct NextCase {
    int from;
    int to;
};

class NextButton : public FlowWorld, public ::testing::WithParamInterface<NextCase> {};

// The success dialog is raised first and Next is then pressed as a real button, so its binding in
// each scene is tested along with the result. The sound muted by the dialog must be back in the
// new scene.
TEST_P(NextButton, LoadsTheFollowingSceneOrTheMainMenuAfterTheLast) {
    const NextCase c = GetParam();
    load(c.from);
    raise("Dia_Success");
    press("Btn_Next");
    EXPECT_EQ(world->sceneIndex(), c.to);
    EXPECT_EQ(volume(), 1.0f);
}

// Scene 17 holds level 15, so Next leads from there into 18, the second story, and then on to 19
// and 20.
INSTANTIATE_TEST_SUITE_P(Flow, NextButton,
                         ::testing::Values(NextCase{3, 4}, NextCase{17, 18}, NextCase{18, 19}, NextCase{19, 20}));

TEST_F(FlowWorld, NextAfterTheLastSceneSaysWhy) {
    load(21);  // the last air battle: it ends through its own rules, not a button
    GameDialogs* d = scene().findFirst<GameDialogs>();
    ASSERT_NE(d, nullptr);
    // Both calls are made directly and within one frame; the change to the menu shows after the
    // next one.
    d->Dia_Success();
    d->Btn_Next();
    frames(1);
    EXPECT_EQ(world->sceneIndex(), 0);
    // Searches the whole log, because loading the menu begins a new section and the line was
    // written before it.
    const auto& lines = gameLog().lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "GameDialogs: there is no scene after index 21: loading the main menu"),
        lines.end());
}

// Presses Restart from inside a frame, as a button press in the game does, and
// notes the panels of the scene being left at that moment.
class RestartInFrame : public Component {
public:
    // Static, because the component goes away with its scene and the test reads them afterwards.
    // Both start at the opposite of what is expected, so a component that never ran fails the
    // test.
    static inline bool loadingShown = false, joysticksShown = true;
    void onFrame() override {
        GameDialogs* d = scene().findFirst<GameDialogs>();
        d->Btn_Restart();
        // Read straight after the call, while the old scene and its panels still exist.
        loadingShown = d->loading->activeInHierarchy();
        joysticksShown = d->joystickcontrols->activeInHierarchy();
        // One restart is enough, so the component turns itself off.
        setEnabled(false);
    }
};
// A namespace-level object, so the class is registered before any test in this program runs.
const Registration<RestartInFrame> restartInFrame("FlowTest.RestartInFrame", nullptr);

TEST_F(FlowWorld, RestartReloadsTheSceneBehindTheLoadingPanel) {
    load(8);
    raise("Dia_Failed");
    SceneObject& o = scene().createObject("Restarter");
    o.add<RestartInFrame>();
    // An object made by hand joins the running scene only through this call; the next frame then
    // runs its onFrame.
    scene().enter(o);
    frames(1);
    EXPECT_TRUE(RestartInFrame::loadingShown);
    EXPECT_FALSE(RestartInFrame::joysticksShown);
    EXPECT_EQ(world->sceneIndex(), 8);
    EXPECT_EQ(scene().findByName("Restarter"), nullptr);  // a fresh copy of the scene
    EXPECT_FALSE(shown("GUI/Failed"));
    EXPECT_FALSE(shown("GUI/Loading"));
    EXPECT_EQ(volume(), 1.0f);
    frames(1);
    EXPECT_EQ(world->time().timeScale, 1.0f);
}

TEST_F(FlowWorld, PauseAndResume) {
    load(4);
    startPlay();  // the pause button shows when play begins
    // Taken after play has begun, so adverts from the opening do not count against the pause.
    const int shownBefore = ads().interstitialsShown();
    press("Dia_Paused", {"true"});
    EXPECT_TRUE(shown("GUI/Paused"));
    EXPECT_TRUE(shown("GUI/allBG"));
    EXPECT_TRUE(TimeController::isGamePaused);
    EXPECT_EQ(world->time().timeScale, 0.0f);
    EXPECT_EQ(volume(), 0.0f);
    // Fetched once and kept, which works because pausing and resuming stay in the same scene. The
    // list must not be empty, or the loops over it would check nothing.
    const std::vector<SceneObject*> controls = vehicleControls();
    ASSERT_FALSE(controls.empty());
    for (SceneObject* o : controls) EXPECT_FALSE(o->activeInHierarchy()) << o->path();
    EXPECT_EQ(ads().interstitialsShown(), shownBefore);  // pausing never shows an advert

    // Exact equality is right here: a paused timer is not touched at all, so no rounding can creep
    // in.
    const float frozen = TimeController::timeToCompleteLevel;
    seconds(1);
    EXPECT_EQ(TimeController::timeToCompleteLevel, frozen);

    controls.back()->setActive(false);  // hidden before: resuming shows it anyway
    press("Btn_Resume");
    EXPECT_FALSE(shown("GUI/Paused"));
    EXPECT_FALSE(shown("GUI/allBG"));
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_EQ(volume(), 1.0f);
    for (SceneObject* o : controls) EXPECT_TRUE(o->activeInHierarchy()) << o->path();
    EXPECT_EQ(ads().interstitialsShown(), shownBefore);
}

TEST_F(FlowWorld, SceneElevenSetsTheCarCount) {
    HeroController::carcount = 0;
    load(11);
    // The level director starts after the dialogs on the same camera: the later writer wins.
    EXPECT_EQ(HeroController::carcount, 0);
    // These dialogs start after the level director has, so this time their value of 4 is the last
    // one written.
    SceneObject& late = scene().createObject("LateDialogs");
    late.add<GameDialogs>();
    scene().enter(late);
    frames(1);
    EXPECT_EQ(HeroController::carcount, 4);
    load(10);
    // Cleared after the load, so the next frame shows that the dialogs of another scene leave the
    // count alone.
    HeroController::carcount = 0;
    frames(1);
    EXPECT_EQ(HeroController::carcount, 0);
}

// --- level timer -----------------------------------------------------------

std::string timerText(Scene& s) { return s.findByPath("GUI/Heart/timeTM")->get<Label>()->text; }

TEST_F(FlowWorld, TimerShowsTheLimitWhenPlayStartsThenCountsDown) {
    load(4);
    startPlay();  // the play button switches the timer on; it starts in the next frame
    // The text is the whole seconds left, a colon, and the limit. After 2.5 s there are 117.5
    // left, which shows as 117.
    EXPECT_EQ(timerText(scene()), "120:120");
    seconds(2.5f);
    EXPECT_EQ(timerText(scene()), "117:120");
    EXPECT_FALSE(TimeController::isTimeOver);
}

TEST_F(FlowWorld, TimeUpOpensItsDialogOnceAndStopsTime) {
    load(3);
    startPlay();
    // The timer takes its limit when it starts, so the value below is set only after that, or it
    // would be overwritten.
    frames(1);
    TimeController::timeToCompleteLevel = 0.05f;
    // 0.05 s is about three frames, so ten are plenty to run out.
    frames(10);
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_TRUE(shown("GUI/TimesUp"));
    EXPECT_EQ(world->time().timeScale, 0.0f);
    EXPECT_EQ(timerText(scene()), "0:200");
    // The count must stay at 1 through ten more frames, which shows that the dialog opens once and
    // not in every frame after the end.
    const int shownOnce = ads().interstitialsShown();
    EXPECT_EQ(shownOnce, 1);
    frames(10);
    EXPECT_EQ(ads().interstitialsShown(), shownOnce);
}

TEST_F(FlowWorld, TimerStopsOnceAnOutcomeIsShownSoTimeUpCannotFollowIt) {
    load(3);
    startPlay();
    frames(1);
    // Half a second is left and two seconds follow, so a timer still running would certainly have
    // ended.
    TimeController::timeToCompleteLevel = 0.5f;
    raise("Dia_Success");  // called alone, as here, it does not stop time itself
    seconds(2);
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(shown("GUI/TimesUp"));
}

TEST_F(FlowWorld, UntimedScenesNeverRunOutOfTime) {
    // A limit of 0 means no limit, not a time that is already over. The timer is added by hand to
    // test this.
    load(2);  // limit 0
    SceneObject& o = scene().createObject("Timer");
    o.add<TimeController>();
    scene().enter(o);
    seconds(2);
    EXPECT_EQ(TimeController::timeToCompleteLevel, 0.0f);
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_EQ(world->time().timeScale, 1.0f);
}

// --- main menu, back key, story selection ------------------------------------

TEST_F(FlowWorld, MainMenuStartsTheAdvertsAndItsButtonsWork) {
    load(0);
    frames(1);
    EXPECT_TRUE(ads().initialized());
    // One banner and one interstitial exist after the start, as each later request replaces the
    // one before.
    EXPECT_EQ(ads().bannerCount(), 1);
    EXPECT_EQ(ads().interstitialCount(), 1);
    EXPECT_NE(log().find("HandleAdLoaded event received"), std::string::npos);
    EXPECT_NE(log().find("HandleInterstitialLoaded event received"), std::string::npos);

    press("FeedBack");
    EXPECT_EQ(world->service<NativeBridge>().lastMail(),
              "Hero City | com.example.herocity | 1 , 1.0 | feedback@example.com");
    press("MoreApps");
    EXPECT_EQ(world->service<Device>().lastOpened(), "https://store.example.com/developer?id=Example+Studio");
    EXPECT_NE(log().find("FeedBack"), std::string::npos);
    EXPECT_NE(log().find("MoreApps"), std::string::npos);

    press("Open", {"1"});
    EXPECT_EQ(world->sceneIndex(), 1);
    // The previous press left the menu, so it has to be loaded again before its next button can be
    // found.
    load(0);
    press("GamePlay");
    EXPECT_EQ(world->sceneIndex(), 2);
}

TEST_F(FlowWorld, BackKeyOnAndroid) {
    // The platform is fixed when a world is made, so the phone needs a new world.
    start(true);
    load(0);
    frames(1);
    backKey();
    EXPECT_TRUE(shown("Canvas/dialogexit"));
    EXPECT_FALSE(shown("Canvas/MainMenu"));
    EXPECT_EQ(ads().interstitialsShown(), 1);
    frames(2);
    backKey();  // already asking: no second advert
    EXPECT_EQ(ads().interstitialsShown(), 1);

    // Answering No asks for a fresh advert: the number of requests goes up by 1, while the number
    // alive stays at 1 because the old one is replaced.
    const int requested = ads().interstitialsRequested();
    press("No");
    EXPECT_FALSE(shown("Canvas/dialogexit"));
    EXPECT_TRUE(shown("Canvas/MainMenu"));
    EXPECT_EQ(ads().interstitialsRequested(), requested + 1);
    EXPECT_EQ(ads().interstitialCount(), 1);

    load(2);
    // Looked at before the back key, so the call comes from loading the level selection.
    EXPECT_EQ(world->service<NativeBridge>().calls().back().method, "CreateExitDialog");
    backKey();
    EXPECT_EQ(world->sceneIndex(), 0);

    // The last back key led to the main menu, so this one opens the exit question again, whose Yes
    // button is pressed next.
    backKey();
    press("Yes");
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(FlowWorld, BackKeyOnTheDesktopDoesNothing) {
    for (int index : {0, 1, 2}) {
        load(index);
        backKey();
        EXPECT_EQ(world->sceneIndex(), index);
    }
    // The loop above compares only scene indexes, which an opened exit dialog would not change, so
    // the menu is checked once more for that.
    load(0);
    backKey();
    EXPECT_FALSE(shown("Canvas/dialogexit"));
    EXPECT_EQ(ads().interstitialsShown(), 0);
}

TEST_F(FlowWorld, StoryBoardsOpenTheirStories) {
    struct Case {
        const char* board;
        int scene;
    };
    // The first story goes through the level selection at scene 2, while the other two open their
    // own scenes directly.
    for (const Case c : {Case{"story1", 2}, Case{"story2", 18}, Case{"story3", 19}}) {
        load(0);
        tap(named(c.board));
        EXPECT_EQ(world->sceneIndex(), c.scene) << c.board;
    }
    load(0);
    // The backdrop does receive the tap, as its name in the log shows, but leads nowhere.
    tap(named("Backdrop"));
    EXPECT_EQ(world->sceneIndex(), 0);
    EXPECT_NE(log().find("Backdrop"), std::string::npos);
}

// --- selection screen -------------------------------------------------------

TEST_F(FlowWorld, SelectionScreenLocksTheSecondModelBelowItsPrice) {
    // One below the price and exactly the price: 2499 keeps the model locked and 2500 opens it.
    for (int cash : {2499, 2500}) {
        SCOPED_TRACE(cash);
        // Saved before the load so that the screen shows this round's sum from its start.
        world->prefs().setInt("myCash", cash);
        load(1);
        frames(1);
        EXPECT_EQ(named("totalSCore").get<WorldText>()->text, "Total Score: " + std::to_string(cash) + " $");
        EXPECT_TRUE(excavatorselectionscript::sel);  // model 1 is always available
        // With no price to show, the text is a single space, not an empty string.
        EXPECT_EQ(named("prices").get<WorldText>()->text, " ");
        tap(named("left"));
        EXPECT_EQ(excavatorselectionscript::bus, 2);
        EXPECT_TRUE(named("red").activeSelf());
        EXPECT_FALSE(named("yellow").activeSelf());
        const bool locked = cash < 2500;
        EXPECT_EQ(named("textLocked").activeSelf(), locked);
        EXPECT_EQ(named("prizeObj").activeSelf(), locked);
        EXPECT_EQ(excavatorselectionscript::sel, !locked);
        if (locked) EXPECT_EQ(named("prices").get<WorldText>()->text, "Price: 2500 $");
        tap(named("select"));
        // Select on a locked model stays on screen 1; on an open one it goes on to the level
        // selection.
        EXPECT_EQ(world->sceneIndex(), locked ? 1 : 2);
        EXPECT_EQ(prefs("myCash"), cash);  // compared, never spent
        EXPECT_EQ(prefs("choice"), 1);
    }
}

TEST_F(FlowWorld, SelectionArrowsStayBetweenTheTwoModels) {
    load(1);
    auto* s = scene().findFirst<excavatorselectionscript>();
    // Right at model 1 changes nothing, and the second of the two left taps below changes nothing
    // at model 2, so the arrows do not wrap round.
    tap(named("right"));
    EXPECT_EQ(s->exnumber, 1);
    tap(named("left"));
    tap(named("left"));
    EXPECT_EQ(s->exnumber, 2);
    tap(named("right"));
    EXPECT_EQ(s->exnumber, 1);
    EXPECT_TRUE(named("yellow").activeSelf());
    EXPECT_FALSE(named("three").activeSelf());
    EXPECT_FALSE(named("four").activeSelf());
}

TEST_F(FlowWorld, SelectionBackKeyOnAndroidGoesToTheMainMenu) {
    start(true);
    load(1);
    backKey();
    EXPECT_EQ(world->sceneIndex(), 0);
}

// --- adverts -------------------------------------------------------------------

TEST_F(FlowWorld, EachRequestReplacesThePreviousAdvert) {
    load(0);
    frames(1);
    // Adverts are known by number. A new request must give a new number while the count stays at
    // 1, so the old advert has really been removed.
    const int first = AdManager::interstitial;
    AdManager::RequestInterstitial();
    EXPECT_NE(AdManager::interstitial, first);
    EXPECT_EQ(ads().interstitialCount(), 1);
    AdManager::RequestBanner();
    EXPECT_EQ(ads().bannerCount(), 1);
    AdManager::destroyBannerr();
    EXPECT_EQ(ads().bannerCount(), 0);
    // 0 stands for no banner.
    EXPECT_EQ(AdManager::bannerView, 0);
}

TEST_F(FlowWorld, ShowingAnAdvertBeforeItLoadsOnlyLogs) {
    load(0);
    AdManager::ShowInterstitial();  // requested this frame, not loaded yet
    EXPECT_EQ(ads().interstitialsShown(), 0);
    EXPECT_NE(log().find("Interstitial is not ready yet"), std::string::npos);
}

TEST_F(FlowWorld, AdNetworkLogLineDependsOnTheAdFlagAndTheDevice) {
    struct Case {
        bool android;
        int adFlag;
        bool logged;
    };
    for (const Case c : {Case{true, 0, true}, Case{true, 2, false}, Case{false, 0, false}}) {
        // A new world for each case, because the platform cannot change within one.
        start(c.android);
        world->prefs().setInt("ad_flag", c.adFlag);
        // No scene is loaded here, so the mark sets earlier lines aside and only what the call
        // below logs is searched.
        gameLog().markSceneLoad();
        AdNetworkID_Android::LoadAdNetworks();
        // The line appears only on the phone with flag 0; flag 2 on the phone, or flag 0 on the
        // desktop, leaves it out.
        EXPECT_EQ(log().find("Adnetworks Initialized ") != std::string::npos, c.logged) << c.android << " " << c.adFlag;
    }
}

// --- pointer hit test -------------------------------------------------------------

TEST_F(FlowWorld, HitCheckerAnswersForTheFirstObjectUnderThePointer) {
    load(0);
    SceneObject& o = scene().createObject("Checker");
    o.add<Mybutton>();
    scene().enter(o);
    // The static reference is filled once the object has run, so it is checked after a frame.
    frames(1);
    ASSERT_NE(Mybutton::mybutton.get(), nullptr);
    SceneObject& board = named("story2");
    const Vec3 p = Camera::main()->worldToScreenPoint(board.position());
    // The pointer rests on the board without being pressed, as the test asks only what lies under
    // it.
    world->service<Input>().setPointer(Vec2(p.x, p.y), false);
    frames(1);
    EXPECT_TRUE(Mybutton::mybutton->HitChecker(&board));
    // Only the board under the pointer counts; another board, or no object at all, gives false.
    EXPECT_FALSE(Mybutton::mybutton->HitChecker(&named("story1")));
    EXPECT_FALSE(Mybutton::mybutton->HitChecker(nullptr));
    load(2);
    EXPECT_EQ(Mybutton::mybutton.get(), nullptr);  // gone with its scene
}

}  // namespace
}  // namespace hc::test
