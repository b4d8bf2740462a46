/*
 * Drives an air battle from two callbacks. The per-frame one compares the static kill count with
 * the scene's target and starts the success sequence; the GUI one acts on Mode, which GameManager
 * sets to game over and the back key to paused. Both delayed sequences open an outcome dialog and
 * stop the other, so that a pending rival does not follow. The player and its weapon controller
 * are looked up together and sought again whenever the player reference is empty.
 */
#include "aircombat/GameUI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "aircombat/DamageManager.h"
#include "aircombat/GameManager.h"
#include "aircombat/PlayerController.h"
#include "flow/GameDialogs.h"
#include "flow/MissionOutcome.h"
#include "flow/SceneTraits.h"
#include "flow/TimeController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/flight/FlightModel.h"
#include "platform/flight/WeaponController.h"
#include "platform/flight/WeaponLauncher.h"
#include "platform/services/Input.h"
#include "platform/ui/Gui.h"

namespace hc {

void GameUI::onStart() {
    // The counter is static and outlives a scene load, so without this reset the kills of an
    // earlier battle would count towards this scene's target.
    count = 0;
    game = scene().findFirst<GameManager>();
    findPlayer();
    if (!play.get()) debugLog("GameUI: the scene has no PlayerController");
}

void GameUI::findPlayer() {
    play = scene().findFirst<PlayerController>();
    const PlayerController* p = play.get();
    // The weapon reference follows the player: with no player it is emptied, and the HUD then
    // leaves the weapon out.
    weapon = p ? Ref<WeaponController>(p->object().get<WeaponController>()) : Ref<WeaponController>();
}

void GameUI::onFrame() {
    // A scene without a target never completes here. Mode is not consulted.
    const std::optional<int> target = SceneTraits::of(world()).airTarget;
    // Reached, not only equal: two kills in one frame must not step over the target.
    if (target && count >= *target) startOnce("lvlComplete");
}

void GameUI::onGui() {
    Gui& gui = world().service<Gui>();
    if (!skin.empty()) gui.skin = GuiSkin{};
    switch (Mode) {
        case kPlaying:
            // The back key pauses as the pause button does: time stopped and the
            // pause dialog, whose Resume gives the aircraft back. Under a dialog
            // already shown (an outcome, or the pause itself) it does nothing.
            if (world().service<Input>().backKeyDown() && !TimeController::isGamePaused) {
                // The paused case returns to playing as soon as isGamePaused is false, so the
                // pause lasts only if the dialog opened here sets that flag.
                Mode = kPaused;
                if (SceneObject* camera = scene().findWithTag("MainCamera"))
                    if (GameDialogs* dialogs = camera->get<GameDialogs>()) dialogs->Dia_Paused(true);
                break;
            }
            if (PlayerController* p = play.get()) {
                // Set on every playing pass, which undoes the false left by a pause.
                p->Active = true;
                gui.skin.alignment = "upper-left";
                gui.skin.fontSize = 30;
                drawHud();
            } else {
                findPlayer();
            }
            break;
        case kGameOver:
            if (PlayerController* p = play.get()) p->Active = false;
            // Every GUI pass in game over comes through here, hence a start that is requested
            // once.
            startOnce("lvlfailed");
            break;
        case kPaused:
            if (PlayerController* p = play.get()) p->Active = false;
            if (!TimeController::isGamePaused) Mode = kPlaying;  // resumed from the pause dialog
            break;
        default: break;
    }
}

void GameUI::drawHud() {
    Gui& gui = world().service<Gui>();
    const GameManager* g = game.get();
    // The kills shown are GameManager's own, while completion is tested against count; AddScore
    // raises both together.
    std::string first = "Score " + std::to_string(g ? g->Score : 0) + "   Kills " + std::to_string(g ? g->Killed : 0);
    if (const std::optional<int> target = SceneTraits::of(world()).airTarget) first += " / " + std::to_string(*target);
    gui.label({20, 10, 600, 36}, first);
    std::string second;
    const PlayerController* p = play.get();
    if (const DamageManager* dm = p ? p->object().get<DamageManager>() : nullptr)
        second += "HP " + std::to_string(dm->HP) + "   ";
    // A negative Ammo drops the bracketed number, while 0 still shows as "(0)".
    if (const WeaponController* w = weapon.get())
        if (const WeaponLauncher* l = w->current())
            second += l->WeaponName + (l->Ammo >= 0 ? " (" + std::to_string(l->Ammo) + ")" : std::string()) + "   ";
    // Negative throttle input shows as 0%, and 0.756 rounds to 76%.
    if (const FlightModel* fm = p ? p->object().get<FlightModel>() : nullptr)
        second += "Throttle " + std::to_string(static_cast<int>(std::lround(std::max(0.0f, fm->throttleInput) * 100))) +
                  "%";
    gui.label({20, 50, 600, 36}, second);
}

Sequence GameUI::lvlfailed() {
    // Cancels a success still in its 1 s delay. The second stop below catches one that started
    // during this wait, for example 1.5 s in.
    stopSequence("lvlComplete");
    co_await wait(2);
    MissionOutcome::failure().open(*this);
    stopSequence("lvlComplete");
}

Sequence GameUI::lvlComplete() {
    co_await wait(1);
    MissionOutcome::success().open(*this);
    stopSequence("lvlfailed");
}

namespace {

void checkGameUI(const GameUI& ui, std::vector<ContentError>& out) {
    const Scene* s = ui.object().scene();
    if (!s) return;
    if (!s->findFirst<PlayerController>())
        checks::problem(ui, out, "",
                        "the scene has no PlayerController (the air-combat rules need the player's aircraft)",
                        "include the player aircraft template (AirPlayer)");
    if (!s->findFirst<GameManager>())
        checks::problem(ui, out, "", "the scene has no GameManager (kills are not counted)",
                        "add a GameManager component to the scene");
    if (const SceneTraits& traits = SceneTraits::of(*s); !traits.airTarget)
        checks::problem(ui, out, "",
                        "scene index " + std::to_string(traits.index) + " has no air-combat completion target",
                        "give its entry in catalogue.json an \"airTarget\" trait (the kills that complete it)");
}

const Registration<GameUI> registration("GameUI", [](ClassBuilder<GameUI>& c) {
    c.field("skin", &GameUI::skin);
    c.field("Mode", &GameUI::Mode);
    c.field("game", &GameUI::game);
    c.field("play", &GameUI::play);
    c.field("weapon", &GameUI::weapon);
    // These names are the strings that startOnce and stopSequence are given above, so both must
    // change together.
    c.sequence("lvlfailed", &GameUI::lvlfailed);
    c.sequence("lvlComplete", &GameUI::lvlComplete);
    c.flag("count", &GameUI::count);
    c.check(&checkGameUI);
});

}  // namespace

}  // namespace hc
