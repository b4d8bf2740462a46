/*
 * Drives the level selection screen. Waking repairs the saved "LevelOpen" and copies it to
 * levelOpen, and each frame unlocks that many buttons, handles the Android back key and plays the
 * click sound. Choosing a level only records its number and shows the loading panel; the loading
 * bar there takes over.
 */
#include "flow/LevelSelection.h"

#include <algorithm>
#include <string>

#include "flow/BuildList.h"
#include "flow/NativePlugins.h"
#include "flow/PointerRay.h"
#include "flow/SceneTraits.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/PrefStore.h"

namespace hc {

namespace {
constexpr int kLevelCount = 15;  // story-1 levels
}

void LevelSelection::onCreate() {
    PrefStore& prefs = world().prefs();
    const int stored = prefs.getInt("LevelOpen", 0);
    debugLog("LevelOpen " + std::to_string(stored));
    // A fresh install (or a value below 1, which only an outside edit can
    // leave) opens level 1; finishing level 15 stores 16, shown as all 15.
    if (stored <= 0) prefs.setInt("LevelOpen", 1);
    else if (stored == kLevelCount + 1)
        prefs.setInt("LevelOpen", kLevelCount);
    // Read back after the repair, so a stored 0 gives 1 and a stored 16 gives 15.
    levelOpen = prefs.getInt("LevelOpen", 1);
}

void LevelSelection::onStart() {
    // The number is static and outlives the scene, so the choice from an earlier visit is cleared.
    lnumber = 0;
    if (!world().service<Device>().isAndroid()) return;
    NativeBridge& bridge = world().service<NativeBridge>();
    exitClass = bridge.callStatic(NativePlugins::kExitDialogClass, "instance");
    exitClassObject = exitClass;
    if (exitClassObject.valid()) bridge.call(exitClassObject, "CreateExitDialog");
    else
        debugLog("LevelSelection: the exit-dialog plug-in is not available");
}

void LevelSelection::onFrame() {
    // From this screen's scene index 2 this gives 0, the main menu.
    if (androidBackReleased()) world().loadScene(SceneTraits::of(world()).index - 2);

    // Clamped before the cast, since a negative int would become a huge unsigned count. With
    // levelOpen 3, buttons 0 to 2 are unlocked; the loop also stops at the end of the list.
    const std::size_t open = static_cast<std::size_t>(std::max(0, levelOpen));
    for (std::size_t i = 0; i < open && i < levels.size(); ++i) {
        Button* b = levels[i].get();
        if (!b) continue;
        b->interactable = true;
        // Child 0 must be the lock icon, because whatever sits first under the button is switched
        // off.
        if (SceneObject* lock = b->object().child(0)) {
            lock->setActive(false);
            lockicon = lock;
        }
    }

    check = false;
    if (const auto hit = pointerRayHit()) {
        check = true;
        if (pointerWentDown())
            if (SoundSource* s = bsound.get()) s->play();
    }
}

void LevelSelection::button(int lnum) {
    // Stored before the panel is activated, so the loading bar finds the new number.
    lnumber = lnum;
    if (SceneObject* panel = loading.get()) panel->setActive(true);
    else
        debugLog("LevelSelection: no loading panel set on \"" + object().path() + "\"");
}

void LevelSelection::backbuttton() { world().loadScene(buildlist::kMainMenu); }

static const Registration<LevelSelection> registration("LevelSelection", [](ClassBuilder<LevelSelection>& c) {
    c.field("levels", &LevelSelection::levels);
    c.field("loading", &LevelSelection::loading);
    c.field("backBtn", &LevelSelection::backBtn);
    c.field("left", &LevelSelection::left);
    c.field("rite", &LevelSelection::rite);
    c.field("bsound", &LevelSelection::bsound);
    c.field("lockicon", &LevelSelection::lockicon);
    c.field("levelOpen", &LevelSelection::levelOpen);
    c.field("check", &LevelSelection::check);
    c.op("button", &LevelSelection::button);
    c.op("backbuttton", &LevelSelection::backbuttton);
    c.flag("lnumber", &LevelSelection::lnumber);
});

}  // namespace hc
