/*
 * Runs the end-of-level and pause dialogs of a playable scene. The three outcome operations share
 * openOutcome, which mutes the sound, raises the shared paused flag and swaps the play controls
 * for a panel; the Btn_ operations turn the volume back up and then load a scene or resume.
 * Success also advances the saved "LevelOpen" that the level selection reads. A content check at
 * the end verifies the "Show me" button of the pause dialog.
 */
#include "flow/GameDialogs.h"

#include <string>

#include "flow/AdManager.h"
#include "flow/BuildList.h"
#include "flow/SceneTraits.h"
#include "flow/flags/HeroControllerFlags.h"
#include "flow/flags/TimeControllerFlags.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/services/Audio.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace hc {

namespace {

void setVolume(float v) { world().service<Audio>().setListenerVolume(v); }

}  // namespace

void GameDialogs::onStart() {
    // A finished or paused level leaves the time scale at 0, and leaving it through Btn_Restart,
    // Btn_Next or Btn_Main does not restore it, so each playable scene starts time again here.
    world().setTimeScale(1);
    // Requested at the start so the advert has the length of the level to load before ShowAdd
    // wants it.
    AdManager::RequestInterstitial();
    // Scenes without a carcount trait leave the shared value as it was.
    if (const std::optional<int> carcount = SceneTraits::of(world()).carcount)
        HeroControllerFlags::carcount = *carcount;
    btn_Paused = scene().findByPath("GUI/Heart/PauseLiL");
}

void GameDialogs::ShowAdd() {
    AdManager::ShowInterstitial();
    setShown(btn_Paused, false);
}

// Common path of the three outcomes. Time is not stopped here: MissionOutcome::open does that
// after the dialog is up, unless it was told to keep time running.
void GameDialogs::openOutcome(const ObjectRef& panel) {
    ShowAdd();
    setVolume(0);
    TimeControllerFlags::isGamePaused = true;
    setShown(panel, true);
    setShown(allBG, true);
    DisableVehControls(false);
}

void GameDialogs::Dia_Success() {
    openOutcome(success);
    // Progress: level n sits at scene index n + 2; succeeding there opens level n + 1.
    PrefStore& prefs = world().prefs();
    // For example, level 4 is scene index 6, so next is 5. A stored 3 is raised to 5, while a
    // stored 9 stays, so replaying an early level never takes progress away. Level 15, at index
    // 17, stores 16, which LevelSelection brings back to 15.
    const int next = SceneTraits::of(world()).index - 1;
    if (prefs.getInt("LevelOpen", 0) < next) prefs.setInt("LevelOpen", next);
}

void GameDialogs::Dia_Failed() { openOutcome(failed); }

void GameDialogs::Dia_TimesUp() { openOutcome(timesup); }

// Only the panel, the background and the controls follow `show`. Volume, the paused flag and the
// time scale go to their paused values even when hiding, so a caller that closes the dialog has to
// restore them, as Btn_Resume does.
void GameDialogs::Dia_Paused(bool show) {
    setVolume(0);
    TimeControllerFlags::isGamePaused = true;
    setShown(paused, show);
    setShown(allBG, show);
    DisableVehControls(!show);
    world().setTimeScale(0);
}

void GameDialogs::DisableVehControls(bool on) {
    setShown(kickbtn, on);
    setShown(punchbtn, on);
    setShown(gearpad, on);
    setShown(siren, on);
}

void GameDialogs::Btn_Main() {
    setVolume(1);
    world().loadScene(buildlist::kMainMenu);
}

void GameDialogs::Btn_Restart() {
    setVolume(1);
    // Panels first: outside a frame the load below replaces the scene at once.
    setShown(loading, true);
    setShown(joystickcontrols, false);
    // Loading the current index again builds the level afresh, and onStart then resets the time
    // scale.
    world().loadScene(SceneTraits::of(world()).index);
}

void GameDialogs::Btn_Next() {
    setVolume(1);
    const int here = SceneTraits::of(world()).index;
    const int next = here + 1;
    // The catalogue is asked first because the last scene has no successor; from index 5, for
    // instance, it looks up 6 and loads it only if it is listed.
    if (!world().catalogue().byIndex(next)) {
        debugLog("GameDialogs: there is no scene after index " + std::to_string(here) + ": loading the main menu");
        world().loadScene(buildlist::kMainMenu);
        return;
    }
    world().loadScene(next);
}

void GameDialogs::Btn_Resume() {
    // Has to come first: it hides the panel but also mutes, flags the game as paused and sets time
    // scale 0. The three lines after it undo exactly that, and moved above it they would be
    // overwritten.
    Dia_Paused(false);
    setVolume(1);
    TimeControllerFlags::isGamePaused = false;
    world().setTimeScale(1);
}

namespace {

// The object named `name` at or under `root`, or null.
const SceneObject* below(const SceneObject& root, const std::string& name) {
    // Depth-first search in child order, so the first match wins and the root itself counts.
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (const SceneObject* found = below(*root.child(i), name)) return found;
    return nullptr;
}

// The pause dialog carries "Show me": a button that resumes as Resume does,
// whose press the front-end takes as the hand-over to the built-in player.
void checkShowMe(const GameDialogs& d, std::vector<ContentError>& out) {
    const SceneObject* pause = d.paused.get();
    // With no pause dialog set there is nothing to inspect, and no problem is reported.
    if (!pause) return;
    const std::string button = "\"" + GameDialogs::kShowMeLabel + "\" button";
    const SceneObject* showMe = below(*pause, GameDialogs::kShowMeButton);
    if (!showMe) {
        checks::problem(d, out, "paused",
                        "the pause dialog " + pause->path() + " has no " + button +
                            " (F1: the built-in player plays on from where the mission stands)",
                        "add a child \"" + GameDialogs::kShowMeButton + "\" to " + pause->path() +
                            " with a Button calling \"GameDialogs.Btn_Resume\" and a Label \"" +
                            GameDialogs::kShowMeLabel + "\", as the MissionCamera template's pause dialog has");
        // The remaining checks read the button object, so they cannot run without it.
        return;
    }
    const std::string place = showMe->path() + " (the pause dialog's " + button + ")";
    if (const auto* b = showMe->get<Button>(); !b)
        checks::problem(d, out, "paused", place + " has no Button",
                        "add a Button calling \"GameDialogs.Btn_Resume\" to " + showMe->path());
    else if (b->operationName() != "Btn_Resume")
        checks::problem(d, out, "paused",
                        place + " calls \"" + b->operation + "\", so it does not resume the game it hands over",
                        "set the \"operation\" of its Button to \"GameDialogs.Btn_Resume\"");
    // Checked independently of the Button, so one pass can report both a wrong operation and a
    // wrong label. The text must match exactly, including case.
    const auto* label = showMe->get<Label>();
    if (!label || label->text != GameDialogs::kShowMeLabel)
        checks::problem(d, out, "paused", place + (label ? " reads \"" + label->text + "\"" : " has no Label"),
                        "give " + showMe->path() + " a Label with the text \"" + GameDialogs::kShowMeLabel + "\"");
}

}  // namespace

// Scene content refers to these names as strings, as in "GameDialogs.Btn_Resume", so renaming an
// operation or field here also means changing the content that uses it.
static const Registration<GameDialogs> registration("GameDialogs", [](ClassBuilder<GameDialogs>& c) {
    c.field("success", &GameDialogs::success);
    c.field("failed", &GameDialogs::failed);
    c.field("timesup", &GameDialogs::timesup);
    c.field("paused", &GameDialogs::paused);
    c.field("allBG", &GameDialogs::allBG);
    c.field("kickbtn", &GameDialogs::kickbtn);
    c.field("punchbtn", &GameDialogs::punchbtn);
    c.field("gearpad", &GameDialogs::gearpad);
    c.field("siren", &GameDialogs::siren);
    c.field("joystickcontrols", &GameDialogs::joystickcontrols);
    c.field("loading", &GameDialogs::loading);
    c.field("btn_Paused", &GameDialogs::btn_Paused);
    c.op("ShowAdd", &GameDialogs::ShowAdd);
    c.op("Dia_Success", &GameDialogs::Dia_Success);
    c.op("Dia_Failed", &GameDialogs::Dia_Failed);
    c.op("Dia_TimesUp", &GameDialogs::Dia_TimesUp);
    c.op("Dia_Paused", &GameDialogs::Dia_Paused);
    c.op("DisableVehControls", &GameDialogs::DisableVehControls);
    c.op("Btn_Main", &GameDialogs::Btn_Main);
    c.op("Btn_Restart", &GameDialogs::Btn_Restart);
    c.op("Btn_Next", &GameDialogs::Btn_Next);
    c.op("Btn_Resume", &GameDialogs::Btn_Resume);
    c.check(&checkShowMe);
});

}  // namespace hc
