// How a mission's screen elements stack: in play the controls are within
// reach; once a dialog is up over its darkened screen, only the dialog's own
// buttons are, whatever the scene order of the controls, for the window's
// clicks and keys and for a tap alike, and they lie inside the dialog's panel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/GameDialogs.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonTaps.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenStack.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// The buttons a click or an action key reaches.
std::vector<const ScreenElement*> reachable(const std::vector<ScreenElement>& elements) {
    std::vector<const ScreenElement*> out;
    for (const ScreenElement& e : elements)
        if (e.button && !e.covered && e.button->pressable()) out.push_back(&e);
    return out;
}

Button* buttonFor(World& world, const std::string& operation) {
    for (Button* b : world.scene().findAll<Button>())
        if (b->operationName() == operation && b->pressable()) return b;
    return nullptr;
}

class ScreenStack : public GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        ASSERT_TRUE(world->loadScene(3));
        Button* play = nullptr;
        for (int f = 0; f < 3600 && !(play = buttonFor(*world, "Btn_Play")); ++f) world->frame();
        ASSERT_TRUE(play) << "the mission card never offered Play";
        play->press();
        for (int f = 0; f < 120; ++f) world->frame();
    }
};

TEST_F(ScreenStack, InPlayTheControlsAreWithinReach) {
    const std::vector<ScreenElement> elements = stackScreenElements(*world);
    bool punch = false, pause = false, duel = false;
    for (const ScreenElement* e : reachable(elements)) {
        punch = punch || e->button->operationName().find("Punch") != std::string::npos;
        pause = pause || e->button->operationName() == "Dia_Paused";
        duel = duel || e->button->operationName() == "btn_Punch";
    }
    EXPECT_TRUE(punch) << "no punch button within reach in play";
    EXPECT_TRUE(pause) << "the pause button is not within reach in play";
    EXPECT_TRUE(duel) << "the duel punch is not within reach in play";
}

TEST_F(ScreenStack, AnOpenDialogTakesEveryClickAndKey) {
    struct Case {
        const char* name;
        std::function<void(GameDialogs&)> open;
        const char* button;  // an operation of the dialog's buttons
    };
    const Case cases[] = {
        {"paused", [](GameDialogs& d) { d.Dia_Paused(true); }, "Btn_Resume"},
        {"success", [](GameDialogs& d) { d.Dia_Success(); }, "Btn_Next"},
        {"failed", [](GameDialogs& d) { d.Dia_Failed(); }, "Btn_Restart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GameDialogs* dialogs = world->scene().findFirst<GameDialogs>();
        ASSERT_TRUE(dialogs);
        c.open(*dialogs);
        world->frame();
        const std::vector<ScreenElement> elements = stackScreenElements(*world);
        // The group holding the shade: the dialogs and what belongs to them.
        const SceneObject* shaded = nullptr;
        for (const ScreenElement& e : elements)
            if (e.image && e.image->sprite == "dim") shaded = e.object->root();
        ASSERT_TRUE(shaded) << "no darkened screen behind the dialog";
        bool dialogButton = false;
        for (const ScreenElement* e : reachable(elements)) {
            EXPECT_EQ(e->object->root(), shaded) << e->object->path() << " is within reach over the open dialog";
            dialogButton = dialogButton || e->button->operationName() == c.button;
            // Drawn within its dialog's panel.
            const ScreenElement* panel = nullptr;
            for (const ScreenElement& p : elements)
                if (p.image && p.image->sprite == "panel" && p.object == e->object->parent()) panel = &p;
            ASSERT_TRUE(panel) << e->object->path() << " is not on a dialog panel";
            EXPECT_TRUE(panel->min.x <= e->min.x && e->max.x <= panel->max.x && panel->min.y <= e->min.y &&
                        e->max.y <= panel->max.y)
                << e->object->path() << " sticks out of " << panel->object->path();
        }
        EXPECT_TRUE(dialogButton) << c.button << " is not within reach";
        // A tap on each of the dialog's buttons presses that button, not what the scene order puts over it.
        const float height = static_cast<float>(world->service<Screen>().height());
        for (const ScreenElement* e : reachable(elements)) {
            const Vec2 centre = (e->min + e->max) * 0.5f;
            EXPECT_EQ(ButtonTaps::buttonAt(world->scene(), Vec2(centre.x, height - centre.y)), e->button)
                << "a tap on " << e->object->path() << " reaches another button";
        }
        // Stacked on top: nothing outside the dialog's group is drawn after it.
        bool inGroup = false;
        for (const ScreenElement& e : elements) {
            if (e.object->root() == shaded) inGroup = true;
            else
                EXPECT_FALSE(inGroup) << e.object->path() << " is drawn over the dialog";
        }
    }
}

}  // namespace
}  // namespace hc::test
