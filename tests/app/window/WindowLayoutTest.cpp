// Where the screen elements lie for a player: under the mission card no
// action button or duel bar shows; the HUD's bars keep off the minimap and
// the timer; the main menu's story boards lie clear of its panel.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "flow/excavatorselectionscript.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenStack.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// The active element of the object named `name`, or null.
const ScreenElement* named(const std::vector<ScreenElement>& elements, const std::string& name) {
    for (const ScreenElement& e : elements)
        if (e.object->name() == name) return &e;
    return nullptr;
}

bool overlap(const ScreenElement& a, const ScreenElement& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

Button* buttonFor(World& world, const std::string& operation) {
    for (Button* b : world.scene().findAll<Button>())
        if (b->operationName() == operation && b->pressable()) return b;
    return nullptr;
}

// Under the mission card the hero's action buttons (the duel punch among
// them) and the duel bar are hidden: the card's Play is what a tap or a key reaches.
TEST(WindowLayout, TheCardHidesTheActionButtons) {
    for (const int index : {3, 8, 13}) {
        SCOPED_TRACE("scene " + std::to_string(index));
        const auto program = freshWorld();
        World& world = *program;
        ASSERT_TRUE(world.loadScene(index));
        for (int f = 0; f < 3600 && !buttonFor(world, "Btn_Play"); ++f) world.frame();
        ASSERT_TRUE(buttonFor(world, "Btn_Play")) << "the mission card never offered Play";
        for (const ScreenElement& e : stackScreenElements(world)) {
            EXPECT_NE(e.object->name(), "DuelBar") << "the duel bar shows under the card";
            if (!e.button) continue;
            std::string op = e.button->operationName();
            for (char& ch : op) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_TRUE(op.find("punch") == std::string::npos && op.find("kick") == std::string::npos)
                << e.object->path() << " (" << op << ") shows under the card";
        }
    }
}

// The HUD's bars keep off the minimap and the timer.
TEST(WindowLayout, BarsKeepOffEachOther) {
    struct Case {
        int scene;
        const char* show;  // shown as play shows it (or none)
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {3, "LifeBG", "DuelBar", "Minimap"},          {8, "LifeBG", "DuelBar", "Minimap"},
        {13, "LifeBG", "DuelBar", "Minimap"},         {18, "CarCondition", "CarCondition", "Heart"},
        {18, "CarCondition", "Title", "Heart"},       {18, "CarCondition", "CarCondition", "Minimap"},
        {4, "CarCondition", "CarCondition", "Heart"}, {6, "CarCondition", "CarCondition", "Heart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + ": " + c.a + " / " + c.b);
        const auto program = freshWorld();
        World& world = *program;
        ASSERT_TRUE(world.loadScene(c.scene));
        world.frame();
        if (c.show) {
            SceneObject* o = world.scene().findByName(c.show);
            ASSERT_TRUE(o);
            o->setActive(true);
        }
        const std::vector<ScreenElement> elements = stackScreenElements(world);
        const ScreenElement* a = named(elements, c.a);
        const ScreenElement* b = named(elements, c.b);
        ASSERT_TRUE(a && b);
        EXPECT_FALSE(overlap(*a, *b)) << c.a << " (" << a->min.x << ", " << a->min.y << ")-(" << a->max.x << ", "
                                      << a->max.y << ") lies over " << c.b << " (" << b->min.x << ", " << b->min.y
                                      << ")-(" << b->max.x << ", " << b->max.y << ")";
    }
}

// The main menu invites a tap on a story board: every board lies wholly on
// the screen and clear of the panels, which take the clicks.
TEST(WindowLayout, StoryBoardsLieClearOfThePanels) {
    const auto program = freshWorld();
    World& world = *program;
    ASSERT_TRUE(world.loadScene(0));
    world.frame();
    const Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    const float width = static_cast<float>(world.service<Screen>().width());
    const float height = static_cast<float>(world.service<Screen>().height());
    const std::vector<ScreenElement> elements = stackScreenElements(world);
    for (const char* name : {"story1", "story2", "story3"}) {
        SCOPED_TRACE(name);
        const SceneObject* board = world.scene().findByName(name);
        ASSERT_TRUE(board);
        const Vec3 half(1.2f, 0.7f, 0);  // the board's face
        for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, -1), Vec2(1, 1), Vec2(0, 0)}) {
            const Vec3 s = camera->worldToScreenPoint(board->position() +
                                                      Vec3(corner.x * half.x, corner.y * half.y, 0));
            const Vec2 at(s.x, height - s.y);  // window pixels, origin top-left
            EXPECT_TRUE(s.z > 0 && at.x >= 0 && at.x <= width && at.y >= 0 && at.y <= height)
                << "off the screen at (" << at.x << ", " << at.y << ")";
            for (const ScreenElement& e : elements)
                if (e.image && e.image->color.a > 0.05f && coversBelow(e.image->sprite))
                    EXPECT_FALSE(at.x >= e.min.x && at.x <= e.max.x && at.y >= e.min.y && at.y <= e.max.y)
                        << "(" << at.x << ", " << at.y << ") lies under " << e.object->path();
        }
    }
}

// The screen a visible shape covers, in window pixels (origin top-left): the
// bounds of its box's corners as the main camera sees them.
struct ShapeOnScreen {
    Vec2 min{1e9f}, max{-1e9f};
    bool inFront = true;
};
ShapeOnScreen shapeOnScreen(const Camera& camera, const SceneObject& o, float height) {
    ShapeOnScreen r;
    const Vec3 half = o.visual->size * 0.5f;
    for (int c = 0; c < 8; ++c) {
        const Vec3 corner((c & 1 ? 1 : -1) * half.x, (c & 2 ? 1 : -1) * half.y, (c & 4 ? 1 : -1) * half.z);
        const Vec3 s = camera.worldToScreenPoint(o.position() + corner);
        r.inFront = r.inFront && s.z > 0;
        r.min = glm::min(r.min, Vec2(s.x, height - s.y));
        r.max = glm::max(r.max, Vec2(s.x, height - s.y));
    }
    return r;
}

// The menus' 3D scenery stays behind them: the main menu's backdrop fills the
// whole view (no strip of sky above it), and no shape of the main menu or the
// level selection pokes out from under a button or a panel.
TEST(WindowLayout, MenuSceneryStaysBehindTheMenus) {
    for (const int scene : {0, 2}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        const auto program = freshWorld();
        World& world = *program;
        ASSERT_TRUE(world.loadScene(scene));
        world.frame();
        const Camera* camera = Camera::main();
        ASSERT_TRUE(camera);
        const float width = static_cast<float>(world.service<Screen>().width());
        const float height = static_cast<float>(world.service<Screen>().height());
        const std::vector<ScreenElement> elements = stackScreenElements(world);
        for (const SceneObject* o : world.scene().allObjects()) {
            if (!o->activeInHierarchy() || !o->visual || o->visual->shape != VisualHint::Shape::Box) continue;
            const ShapeOnScreen s = shapeOnScreen(*camera, *o, height);
            if (!s.inFront) continue;
            if (o->name() == "Backdrop") {
                EXPECT_TRUE(s.min.x <= 0 && s.min.y <= 0 && s.max.x >= width && s.max.y >= height)
                    << "the backdrop covers only (" << s.min.x << ", " << s.min.y << ")-(" << s.max.x << ", " << s.max.y
                    << ")";
                continue;
            }
            for (const ScreenElement& e : elements) {
                if (!e.button && !(e.image && coversBelow(e.image->sprite))) continue;
                const bool apart = s.max.x <= e.min.x || s.min.x >= e.max.x || s.max.y <= e.min.y || s.min.y >= e.max.y;
                const bool under = s.min.x >= e.min.x && s.max.x <= e.max.x && s.min.y >= e.min.y && s.max.y <= e.max.y;
                EXPECT_TRUE(apart || under) << o->path() << " pokes out from under " << e.object->path();
            }
        }
    }
}

// The showroom keeps each model in view: the arrows and Select lie beside
// it, not over it; with the second model locked its lock, its price and
// the price tag are on the screen too.
TEST(WindowLayout, TheShowroomModelIsInView) {
    const auto program = freshWorld();
    World& world = *program;
    ASSERT_TRUE(world.loadScene(1));
    world.frame();
    const Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    const float width = static_cast<float>(world.service<Screen>().width());
    const float height = static_cast<float>(world.service<Screen>().height());
    auto* screen = world.scene().findFirst<excavatorselectionscript>();
    ASSERT_TRUE(screen);
    for (const int shown : {1, 2}) {
        SCOPED_TRACE("model " + std::to_string(shown));
        screen->exnumber = shown;
        world.frame();
        const SceneObject* model = world.scene().findActive(shown == 1 ? "yellow" : "red");
        ASSERT_TRUE(model);
        const ShapeOnScreen m = shapeOnScreen(*camera, *model, height);
        EXPECT_TRUE(m.inFront && m.min.x >= 0 && m.min.y >= 0 && m.max.x <= width && m.max.y <= height);
        for (const char* other : {"select", "left", "right"}) {
            const SceneObject* o = world.scene().findActive(other);
            ASSERT_TRUE(o) << other;
            const ShapeOnScreen r = shapeOnScreen(*camera, *o, height);
            EXPECT_TRUE(r.max.x <= m.min.x || r.min.x >= m.max.x || r.max.y <= m.min.y || r.min.y >= m.max.y)
                << other << " lies over the model";
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= width && r.max.y <= height)
                << other << " lies partly off the screen";
        }
        if (shown != 2) continue;
        for (const char* sign : {"textLocked", "prices", "prizeObj"}) {
            const SceneObject* o = world.scene().findActive(sign);
            ASSERT_TRUE(o) << sign << " is not shown with the locked model";
            const Vec3 at = camera->worldToScreenPoint(o->position());
            EXPECT_TRUE(at.z > 0 && at.x > 0 && at.x < width && at.y > 0 && at.y < height)
                << sign << " is off the screen";
        }
    }
}

}  // namespace
}  // namespace hc::test
