// A tap of the pointer presses the on-screen button it lands on: only the one
// drawn on top there (a darkened dialog's group stacked over every other), only when the pointer went down and came up on it, and
// only when it reacts to presses.
#include <functional>

#include "platform/core/ClassRegistry.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenRect.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

class TapCounter : public Component {
public:
    int presses = 0;
    void Go() { ++presses; }
};
const Registration<TapCounter> tapCounterReg("ButtonTapsTestCounter",
                                             [](ClassBuilder<TapCounter>& c) { c.op("Go", &TapCounter::Go); });

// A 200 x 80 button centred at (640, 360) on a 1280 x 720 screen.
constexpr Vec2 kOnButton{640, 360}, kBeside{900, 360};

class PointerTaps : public WorldFixture {
public:
    TapCounter* counter = nullptr;
    Button* button = nullptr;
    SceneObject* root = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        root = &scene().createObject("GUI");
        counter = &root->add<TapCounter>();
        root->add<ScreenRect>().size = {1280, 720, 0};
        SceneObject& b = scene().createObject("Go", root);
        rect(b, {200, 80});
        b.add<Image>();
        button = &b.add<Button>();
        button->operation = "Go";
        button->target = root->ref();
    }
    static ScreenRect& rect(SceneObject& o, Vec2 size) {
        ScreenRect& r = o.add<ScreenRect>();
        r.size = {size, 0};
        return r;
    }
    // An element laid over the button, drawn after it.
    SceneObject& over(const char* name) {
        SceneObject& o = scene().createObject(name, root);
        rect(o, {60, 60});
        return o;
    }
    // A root of its own, after the button's, with an image over the button.
    void laterCover() {
        SceneObject& hud = scene().createObject("HUD");
        rect(hud, {60, 60});
        hud.add<Image>();
        scene().enter(hud);
    }
    int tap(Vec2 at) {
        world->service<Input>().queueTap(at);
        frames(3);
        return counter->presses;
    }
};

TEST_F(PointerTaps, PressOnlyWhatATapReachesOnTop) {
    struct Case {
        const char* what;
        std::function<void(PointerTaps&)> arrange;
        Vec2 at;
        int presses;
    };
    const Case cases[] = {
        {"a tap on the button", [](PointerTaps&) {}, kOnButton, 1},
        {"a tap beside it", [](PointerTaps&) {}, kBeside, 0},
        {"an image laid over it", [](PointerTaps& t) { t.over("Cover").add<Image>(); }, kOnButton, 0},
        {"a bare text over it", [](PointerTaps& t) { t.over("Caption").add<Label>().text = "Go"; }, kOnButton, 1},
        {"an icon inside it",
         [](PointerTaps& t) {
             SceneObject& icon = t.scene().createObject("Icon", &t.button->object());
             rect(icon, {40, 40});
             icon.add<Image>();
         },
         kOnButton, 1},
        {"greyed out", [](PointerTaps& t) { t.button->interactable = false; }, kOnButton, 0},
        {"a later group's image over it", [](PointerTaps& t) { t.laterCover(); }, kOnButton, 0},
        {"a later group's image over a button of a darkened dialog",
         [](PointerTaps& t) {
             t.root->add<Image>().sprite = "dim";
             t.laterCover();
         },
         kOnButton, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange(*this);
        scene().enter(*root);
        frames(1);
        EXPECT_EQ(tap(c.at), c.presses);
    }
}

TEST_F(PointerTaps, TheFingerMustComeUpOnTheButtonItWentDownOn) {
    scene().enter(*root);
    frames(1);
    Input& input = world->service<Input>();
    input.setPointer(kOnButton, true);
    frames(1);
    input.setPointer(kBeside, false);  // dragged off before letting go
    frames(2);
    EXPECT_EQ(counter->presses, 0);
    input.setPointer(kBeside, true);
    frames(1);
    input.setPointer(kOnButton, false);  // dragged onto it
    frames(2);
    EXPECT_EQ(counter->presses, 0);
    input.setPointer(kOnButton, true);
    frames(1);
    EXPECT_EQ(counter->presses, 0) << "a press comes when the finger lifts";
    input.setPointer(kOnButton, false);
    frames(1);
    EXPECT_EQ(counter->presses, 1);
}

}  // namespace
}  // namespace hc::test
