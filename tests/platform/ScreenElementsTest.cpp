// Screen rectangles (anchors, pivots, rotation, parent rects), button press
// resolution and argument conversion, and the immediate-mode GUI button.
#include <array>
#include <optional>

#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRect.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// --- rectangles ---------------------------------------------------------------

struct RectDef {
    // Fraction of the reference rect, which is the parent's or else the screen: (0.5, 0.5) on
    // 1280x720 is (640, 360).
    Vec2 anchor{0.5f, 0.5f};
    // Fraction of the rect's own size; this point lands on anchor plus position, and the rect
    // turns about it.
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 30};
    // Degrees, counter-clockwise with y up: at 90 an offset of (-50, -15) from the pivot becomes
    // (15, -50).
    float rotation = 0;
};

// One row of the corner table. Corner names belong to the unturned rect and travel with it, so
// after a 90 degree turn the "bottom-left" of the centred 100x30 rect is at (655, 310), the lower
// right on screen.
struct RectCase {
    const char* name;
    std::optional<RectDef> parent;
    RectDef rect;
    std::array<Vec2, 4> corners;  // bottom-left, top-left, top-right, bottom-right
};

void apply(ScreenRect& r, const RectDef& s) {
    r.anchor = {s.anchor, 0};
    r.pivot = {s.pivot, 0};
    r.anchoredPosition = {s.position, 0};
    r.size = {s.size, 0};
    r.rotation = s.rotation;
}

class ScreenRects : public WorldFixture {
protected:
    // Builds the rect (under its parent rect when given) on a 1280x720 screen.
    ScreenRect& build(const std::optional<RectDef>& parent, const RectDef& def) {
        SceneObject* p = nullptr;
        if (parent) {
            p = &scene().createObject("Panel");
            apply(p->add<ScreenRect>(), *parent);
        }
        SceneObject& o = scene().createObject("Element", p);
        ScreenRect& r = o.add<ScreenRect>();
        apply(r, def);
        // Enters the topmost object, which brings its child in with it; the rect fields are
        // already filled in by then.
        scene().enter(p ? *p : o);
        return r;
    }
};

// For the inset row the anchor is (1280, 720), the offset moves the pivot to (1270, 710), and size
// 200x100 puts the bottom-left corner at (1070, 610). For the turned parent the anchor's offset
// (100, 0) from the parent's centre turns into (0, 100), so the child's pivot is (640, 460).
TEST_F(ScreenRects, CornersFollowAnchorPivotRotationAndParent) {
    const RectCase cases[] = {
        {"centred on the screen", std::nullopt, {}, {Vec2(590, 345), Vec2(590, 375), Vec2(690, 375), Vec2(690, 345)}},
        {"bottom-left anchor and pivot, offset",
         std::nullopt,
         {{0, 0}, {0, 0}, {10, 20}, {100, 50}, 0},
         {Vec2(10, 20), Vec2(10, 70), Vec2(110, 70), Vec2(110, 20)}},
        {"top-right corner inset by 10",
         std::nullopt,
         {{1, 1}, {1, 1}, {-10, -10}, {200, 100}, 0},
         {Vec2(1070, 610), Vec2(1070, 710), Vec2(1270, 710), Vec2(1270, 610)}},
        {"turned 90 degrees about its centre",
         std::nullopt,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30}, 90},
         {Vec2(655, 310), Vec2(625, 310), Vec2(625, 410), Vec2(655, 410)}},
        {"turned about a corner pivot",
         std::nullopt,
         {{0, 0}, {0, 0}, {100, 100}, {40, 20}, 180},
         {Vec2(100, 100), Vec2(100, 80), Vec2(60, 80), Vec2(60, 100)}},
        {"inside a parent rect, at its top-right",
         RectDef{{0, 0}, {0, 0}, {100, 100}, {200, 100}, 0},
         {{1, 1}, {1, 1}, {0, 0}, {50, 20}, 0},
         {Vec2(250, 180), Vec2(250, 200), Vec2(300, 200), Vec2(300, 180)}},
        {"inside a turned parent: turns with it",
         RectDef{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 90},
         {{1, 0.5f}, {0, 0.5f}, {0, 0}, {20, 10}, 0},
         {Vec2(645, 460), Vec2(635, 460), Vec2(635, 480), Vec2(645, 480)}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp and will run TearDown after the body, so tearing
        // down first keeps the calls paired and leaves the last world for the final TearDown.
        TearDown();  // a fresh world per case
        SetUp();
        const auto got = build(c.parent, c.rect).screenCorners();
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i].x, c.corners[i].x, 1e-3f) << "corner " << i;
            EXPECT_NEAR(got[i].y, c.corners[i].y, 1e-3f) << "corner " << i;
        }
    }
}

TEST_F(ScreenRects, ReferenceIsTheScreenSize) {
    world->service<Screen>().setSize(800, 600);
    ScreenRect& r = build(std::nullopt, {{1, 1}, {1, 1}, {0, 0}, {100, 30}, 0});
    EXPECT_NEAR(r.screenPivot().x, 800, 1e-3f);
    EXPECT_NEAR(r.screenPivot().y, 600, 1e-3f);
    // Zero and negative dimensions are both raised to 1.
    world->service<Screen>().setSize(0, -5);
    EXPECT_EQ(world->service<Screen>().width(), 1);
    EXPECT_EQ(world->service<Screen>().height(), 1);
}

TEST_F(ScreenRects, ContainsRespectsRotation) {
    // 100x30 turned upright: spans x 625..655, y 310..410.
    ScreenRect& r = build(std::nullopt, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 30}, 90});
    EXPECT_TRUE(r.contains({640, 360}));
    // Inside only because of the turn: unturned, the rect would span y 345..375.
    EXPECT_TRUE(r.contains({640, 405}));
    // Points on the border count as inside.
    EXPECT_TRUE(r.contains({655, 310}));   // a corner
    EXPECT_FALSE(r.contains({680, 360}));  // inside only when unturned
    EXPECT_FALSE(r.contains({640, 415}));
}

// --- buttons --------------------------------------------------------------------

std::vector<std::string> calls;

// Records each press as class, operation and converted value, so a test sees which component was
// called and with what. Each parameter kind has its own operation, and Reset is static and takes
// none.
class PressTarget : public Component {
public:
    void Dia_Paused(bool on) { calls.push_back(std::string("Target.Dia_Paused ") + (on ? "true" : "false")); }
    void Set(int v) { calls.push_back("Target.Set " + std::to_string(v)); }
    void Scale(float f) { calls.push_back("Target.Scale " + std::to_string(f)); }
    void Say(std::string s) { calls.push_back("Target.Say " + s); }
    void Aim(ObjectRef o) { calls.push_back("Target.Aim " + (o ? o->path() : std::string("none"))); }
    static void Reset() { calls.push_back("Target.Reset"); }
};

// Offers an operation also named Set, which makes the bare name ambiguous on an object that
// carries both components.
class PressOther : public Component {
public:
    void Set(int v) { calls.push_back("Other.Set " + std::to_string(v)); }
};

// A namespace-scope object, so the class is registered before the tests run. The registered name,
// not the C++ one, goes before the dot in an operation, as in "ScreenTestTarget.Set".
const Registration<PressTarget> pressTargetReg("ScreenTestTarget", [](ClassBuilder<PressTarget>& c) {
    c.op("Dia_Paused", &PressTarget::Dia_Paused);
    c.op("Set", &PressTarget::Set);
    c.op("Scale", &PressTarget::Scale);
    c.op("Say", &PressTarget::Say);
    c.op("Aim", &PressTarget::Aim);
    c.staticOp("Reset", &PressTarget::Reset);
});
const Registration<PressOther> pressOtherReg("ScreenTestOther",
                                             [](ClassBuilder<PressOther>& c) { c.op("Set", &PressOther::Set); });

class Buttons : public WorldFixture {
protected:
    SceneObject* host = nullptr;  // carries PressOther, then PressTarget
    void SetUp() override {
        WorldFixture::SetUp();
        // The list is a global that outlives each fixture, so entries of an earlier test would
        // otherwise show up here.
        calls.clear();
        host = &scene().createObject("Host");
        // The order matters: a bare "Set" goes to the first component that offers it.
        host->add<PressOther>();
        host->add<PressTarget>();
        scene().enter(*host);
    }
    // Makes a new "GUI" object with a "Btn" child on every call. The parent gives the path
    // "GUI/Btn" that the error checks look for, and something to deactivate above the button.
    Button& button(const std::string& op, std::vector<std::string> args, SceneObject* target = nullptr) {
        SceneObject& o = scene().createObject("GUI");
        SceneObject& b = scene().createObject("Btn", &o);
        Button& btn = b.add<Button>();
        btn.operation = op;
        btn.args = std::move(args);
        btn.target = target;
        scene().enter(o);
        return btn;
    }
};

TEST_F(Buttons, NameAloneCallsTheFirstComponentOfferingItAndClassNamePicksOne) {
    EXPECT_TRUE(button("Set", {"4"}, host).press());
    EXPECT_TRUE(button("ScreenTestTarget.Set", {"5"}, host).press());
    EXPECT_EQ(calls, (std::vector<std::string>{"Other.Set 4", "Target.Set 5"}));
}

TEST_F(Buttons, EmptyTargetMeansTheButtonsOwnObject) {
    Button& b = button("Say", {"hi"});
    // The component is added after the button entered the scene and press still finds it, so the
    // lookup must not be settled before then.
    b.object().add<PressTarget>();
    EXPECT_TRUE(b.press());
    std::string error;
    EXPECT_FALSE(button("Say", {"hi"}).press(&error));  // a fresh button object without a target component
    EXPECT_NE(error.find("has an operation \"Say\""), std::string::npos) << error;
    EXPECT_EQ(calls, (std::vector<std::string>{"Target.Say hi"}));
}

TEST_F(Buttons, ClassLevelOperationNeedsNoComponent) {
    SceneObject& bare = scene().createObject("Bare");
    scene().enter(bare);
    // The object has no PressTarget, yet the static operation runs, both with the class name and
    // by its bare name.
    EXPECT_TRUE(button("ScreenTestTarget.Reset", {}, &bare).press());
    EXPECT_TRUE(button("Reset", {}, &bare).press());
    EXPECT_EQ(calls, (std::vector<std::string>{"Target.Reset", "Target.Reset"}));
}

TEST_F(Buttons, ArgumentsAreConvertedToTheParameterKinds) {
    struct Case {
        const char* op;
        std::vector<std::string> args;
        const char* call;   // expected call, or null when it must fail
        const char* error;  // part of the error when it fails
    };
    // 99999999999 exceeds the int maximum of 2147483647 and is refused instead of cut down, and
    // "1" does not pass for a boolean. A string parameter takes "3" as it is, and an object
    // parameter is looked up by name.
    const Case cases[] = {
        {"Dia_Paused", {"true"}, "Target.Dia_Paused true", nullptr},
        {"Dia_Paused", {"false"}, "Target.Dia_Paused false", nullptr},
        {"Dia_Paused", {"yes"}, nullptr, "argument 1 of ScreenTestTarget.Dia_Paused must be a boolean, got \"yes\""},
        {"Dia_Paused", {"1"}, nullptr, "must be a boolean"},
        {"ScreenTestTarget.Set", {"-12"}, "Target.Set -12", nullptr},
        {"ScreenTestTarget.Set", {"3.5"}, nullptr, "argument 1 of ScreenTestTarget.Set must be an integer, got \"3.5\""},
        {"ScreenTestTarget.Set", {"99999999999"}, nullptr, "must be an integer"},
        {"Scale", {"2"}, "Target.Scale 2.000000", nullptr},
        {"Scale", {"0.25"}, "Target.Scale 0.250000", nullptr},
        {"Scale", {"fast"}, nullptr, "must be a number, got \"fast\""},
        {"Say", {"3"}, "Target.Say 3", nullptr},
        {"Aim", {"Host"}, "Target.Aim Host", nullptr},
        {"Aim", {"Nowhere"}, nullptr, "no such object"},
        {"Dia_Paused", {}, nullptr, "ScreenTestTarget.Dia_Paused takes 1 argument(s), got 0"},
        {"Nothing", {}, nullptr, "no component on \"Host\" has an operation \"Nothing\""},
        {"NoSuchClass.Set", {"1"}, nullptr, "names no registered class"},
        {"ScreenTestOther.Say", {"x"}, nullptr, "class ScreenTestOther has no operation \"Say\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + (c.args.empty() ? "" : c.args[0]));
        // All rows share one host and one list, so the list is emptied to leave just this row's
        // call.
        calls.clear();
        std::string error;
        const bool ok = button(c.op, c.args, host).press(&error);
        if (c.call) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(calls, (std::vector<std::string>{c.call}));
        } else {
            EXPECT_FALSE(ok);
            // A refused argument or name must stop the press before anything is called.
            EXPECT_TRUE(calls.empty());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find("button \"GUI/Btn\""), std::string::npos) << error;
        }
    }
}

TEST_F(Buttons, PressLogsFailuresOnlyAndNeverPressesItself) {
    const std::size_t before = gameLog().lines().size();
    button("Set", {"1"}, host).click();
    EXPECT_EQ(gameLog().lines().size(), before);
    button("Set", {"x"}, host).click();
    ASSERT_EQ(gameLog().lines().size(), before + 1);
    EXPECT_NE(gameLog().lines().back().find("must be an integer, got \"x\""), std::string::npos);

    std::string error;
    // With no target the name resolves on the button's own object, where press belongs to the
    // button itself; this is refused with an error instead of recursing.
    EXPECT_FALSE(button("press", {}).press(&error));
    EXPECT_NE(error.find("presses itself"), std::string::npos) << error;
}

TEST_F(Buttons, NotPressableWhenInactiveDisabledOrNotInteractable) {
    struct Case {
        const char* name;
        void (*spoil)(Button&);
    };
    const Case cases[] = {
        {"object inactive", [](Button& b) { b.object().setActive(false); }},
        {"parent inactive", [](Button& b) { b.object().parent()->setActive(false); }},
        {"component disabled", [](Button& b) { b.setEnabled(false); }},
        {"not interactable", [](Button& b) { b.interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Button& b = button("Set", {"1"}, host);
        // Checked before spoiling, so the later refusal can be put down to that one change. Each
        // row has its own button, so an earlier change does not carry over.
        EXPECT_TRUE(b.pressable());
        c.spoil(b);
        EXPECT_FALSE(b.pressable());
        std::string error;
        EXPECT_FALSE(b.press(&error));
        EXPECT_NE(error.find("not pressable"), std::string::npos) << error;
        EXPECT_TRUE(calls.empty());
    }
}

// Arguments compare by value for numbers and booleans, so "3" matches "3.0" and "True" matches
// "true", but exactly for text, where one extra space is a difference.
TEST_F(Buttons, BoundToComparesOperationAndArgumentMeaning) {
    Button& full = button("ScreenTestTarget.Scale", {"3"}, host);
    Button& plain = button("Dia_Paused", {"true"}, host);
    Button& text = button("Say", {"a b"}, host);
    EXPECT_TRUE(full.boundTo("Scale", {"3"}));
    EXPECT_TRUE(full.boundTo("ScreenTestTarget.Scale", {"3.0"}));
    EXPECT_FALSE(full.boundTo("ScreenTestOther.Scale", {"3"}));
    EXPECT_FALSE(full.boundTo("Scale", {"3.5"}));
    EXPECT_FALSE(full.boundTo("Scale", {}));
    EXPECT_TRUE(plain.boundTo("Dia_Paused", {"True"}));
    EXPECT_TRUE(plain.boundTo("ScreenTestTarget.Dia_Paused", {"true"}));  // its target has that class
    // The host does carry ScreenTestOther, but that class has no Dia_Paused.
    EXPECT_FALSE(plain.boundTo("ScreenTestOther.Dia_Paused", {"true"}));
    EXPECT_FALSE(plain.boundTo("Dia_Paused", {"false"}));
    EXPECT_TRUE(text.boundTo("Say", {"a b"}));
    EXPECT_FALSE(text.boundTo("Say", {"a  b"}));
    EXPECT_EQ(full.operationClass(), "ScreenTestTarget");
    EXPECT_EQ(full.operationName(), "Scale");
    // Reports what was written on the button, not the class found through its target.
    EXPECT_EQ(plain.operationClass(), "");
}

// --- the GUI pass -----------------------------------------------------------------

class GuiProbe : public Component {
public:
    int clicks = 0;
    // Draws the label and then the button anew on each GUI pass; button() returns true in the pass
    // that sees the click, so the counter holds completed clicks.
    void onGui() override {
        Gui& gui = world().service<Gui>();
        gui.label({10, 10, 100, 20}, "score");
        // Near the top of the screen: GUI y 0..50 is screen y 670..720.
        if (gui.button({0, 0, 200, 50}, "Pause")) ++clicks;
    }
};
const Registration<GuiProbe> guiProbeReg("ScreenTestGuiProbe", nullptr);

TEST_F(ScreenRects, GuiButtonClicksOnPointerUpInsideItsTopLeftRect) {
    SceneObject& o = scene().createObject("Gui");
    GuiProbe& probe = o.add<GuiProbe>();
    scene().enter(o);
    frames(1);
    ASSERT_EQ(world->service<Gui>().drawn().size(), 2u);
    EXPECT_FALSE(world->service<Gui>().drawn()[0].isButton);
    EXPECT_EQ(world->service<Gui>().drawn()[1].text, "Pause");

    world->service<Input>().queueTap({100, 30});  // bottom of the screen: outside
    frames(3);
    EXPECT_EQ(probe.clicks, 0);
    // Input counts y from the bottom and the GUI from the top: 700 is GUI y 720 - 700 = 20, inside
    // 0..50, while the earlier 30 is GUI y 690.
    world->service<Input>().queueTap({100, 700});
    frames(1);
    EXPECT_EQ(probe.clicks, 0);  // down this frame, up in the next
    frames(1);
    EXPECT_EQ(probe.clicks, 1);
    frames(2);
    EXPECT_EQ(probe.clicks, 1);
}

}  // namespace
}  // namespace hc::test
