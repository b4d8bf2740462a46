/*
 * Runs the model selection screen by polling once per frame. Each frame first derives the lock,
 * the selectable flag and the visible model from the current model number and the saved cash, and
 * then handles at most one click. A click on an arrow changes only the number, so the display
 * follows on the next frame.
 */
#include "flow/excavatorselectionscript.h"

#include <string>

#include "flow/PointerRay.h"
#include "flow/SceneTraits.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"

namespace hc {

namespace {
// An unset reference is skipped, so a scene may leave a text out.
void setText(const Ref<WorldText>& ref, const std::string& text) {
    if (WorldText* t = ref.get()) t->text = text;
}
}  // namespace

void excavatorselectionscript::onStart() {
    // `bus` and `sel` are static and outlive the scene, so they are reset on each start.
    // `exnumber` is reset too, which overrides a value given in the content.
    bus = 1;
    sel = false;
    exnumber = 1;
    setText(totalSCore, "Total Score: " + std::to_string(world().prefs().getInt("myCash", 0)) + " $");
}

void excavatorselectionscript::onFrame() {
    if (androidBackReleased()) world().loadScene(SceneTraits::of(world()).index - 1);

    PrefStore& prefs = world().prefs();
    const int cash = prefs.getInt("myCash", 0);
    // Only model 2 has a price. With 2499 in cash it is locked and `sel` is false; with 2500 the
    // next branch opens it.
    if (exnumber == 2 && cash < kModel2Price) {
        setShown(textLocked, true);
        // The amount is written out in the text and does not follow kModel2Price, so the two must
        // be changed together.
        setText(prices, "Price: 2500 $");
        setShown(prizeObj, true);
        sel = false;
    } else if (exnumber == 2 || exnumber == 1) {
        setShown(textLocked, false);
        sel = true;
        setShown(prizeObj, false);
    }

    // The choice is always 1; stored only when it differs, so the screen does
    // not rewrite the preference file every frame.
    if (prefs.getInt("choice", 0) != 1) prefs.setInt("choice", 1);

    if (exnumber == 2) {
        setShown(yellow, false);
        setShown(three, false);
        setShown(four, false);
        setShown(red, true);
        bus = 2;
    } else if (exnumber == 1) {
        setShown(yellow, true);
        setShown(three, false);
        setShown(four, false);
        setShown(red, false);
        bus = 1;
        setText(prices, " ");
    }

    // Everything above runs each frame; everything below runs only on a frame where the pointer
    // went down on an object.
    if (!pointerWentDown()) return;
    const auto hit = pointerRayHit();
    if (!hit) return;
    SceneObject* o = hit->object.get();
    if (!o) return;
    debugLog("clicked " + o->name());
    // The left arrow moves forward and the right arrow back. The two guards keep `exnumber` at 1
    // or 2.
    if (o == left.get() && exnumber <= 1) {
        ++exnumber;
        debugLog("left arrow");
    } else if (o == right.get() && exnumber > 1) {
        --exnumber;
        debugLog("right arrow");
    } else if (o->name() == "select" && sel) {
        // `sel` was set earlier in this same frame, so it matches the model on display.
        world().loadScene(SceneTraits::of(world()).index + 1);
    }
}

static const Registration<excavatorselectionscript> registration(
    "excavatorselectionscript", [](ClassBuilder<excavatorselectionscript>& c) {
        c.field("exnumber", &excavatorselectionscript::exnumber);
        c.field("totalSCore", &excavatorselectionscript::totalSCore);
        c.field("prices", &excavatorselectionscript::prices);
        c.field("textLocked", &excavatorselectionscript::textLocked);
        c.field("prizeObj", &excavatorselectionscript::prizeObj);
        c.field("yellow", &excavatorselectionscript::yellow);
        c.field("red", &excavatorselectionscript::red);
        c.field("three", &excavatorselectionscript::three);
        c.field("four", &excavatorselectionscript::four);
        c.field("left", &excavatorselectionscript::left);
        c.field("right", &excavatorselectionscript::right);
        c.flag("sel", &excavatorselectionscript::sel);
        c.flag("bus", &excavatorselectionscript::bus);
    });

}  // namespace hc
