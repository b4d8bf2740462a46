// The on-screen buttons as a player at the keyboard meets them, in every
// scene and in every state play reaches (on foot, flying, in each vehicle,
// in a duel, climbing, in the air battle, under each dialog): no two buttons
// shown at once share a key or lie over each other, every button that can be
// pressed has a key that is not a steering key and lies wholly on the screen,
// and a button keeps its key from one state to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessPlay.h"
#include "app/session/Record.h"
#include "app/window/ButtonKeys.h"
#include "city/CitizensController.h"
#include "flow/GameDialogs.h"
#include "flow/excavatorselectionscript.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickClimbDriver.h"
#include "platform/services/Input.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenStack.h"
#include "platform/ui/WorldText.h"
#include "tests/BotRunSupport.h"
#include "vehicles/VehicleDoor.h"

namespace hc::test {
namespace {

bool overlap(const ScreenElement& a, const ScreenElement& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

std::string where(const ScreenElement& e) {
    std::ostringstream s;
    s << e.object->path() << " (" << e.min.x << ", " << e.min.y << ")-(" << e.max.x << ", " << e.max.y << ")";
    return s.str();
}

// The distance between two elements on the screen (0 when they touch or overlap).
float gap(const ScreenElement& a, const ScreenElement& b) {
    const float dx = std::max({0.f, a.min.x - b.max.x, b.min.x - a.max.x});
    const float dy = std::max({0.f, a.min.y - b.max.y, b.min.y - a.max.y});
    return std::max(dx, dy);
}

// Whether one object holds the other (a stick's own knob, a bar's background).
bool related(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* p = &a; p; p = p->parent())
        if (p == &b) return true;
    for (const SceneObject* p = &b; p; p = p->parent())
        if (p == &a) return true;
    return false;
}

// Looks at the screen whenever asked and keeps every fault it finds once,
// with the scene and the state it was first seen in.
class ScreenAudit {
public:
    void look(World& world, const std::string& state) {
        const float width = static_cast<float>(world.service<Screen>().width());
        const float height = static_cast<float>(world.service<Screen>().height());
        const std::string at = "scene " + std::to_string(world.sceneIndex()) + ": ";
        state_ = state;
        std::vector<ScreenElement> shown;  // the buttons a press or a key reaches now
        std::vector<ScreenElement> sticks, pictures;
        const std::vector<ScreenElement> all = stackScreenElements(world);
        // A text on a panel or a dialog lies wholly on it, where it can be read.
        std::map<const SceneObject*, const ScreenElement*> panels;
        for (const ScreenElement& e : all)
            if (e.image && coversBelow(e.image->sprite) && e.image->sprite != "dim") panels[e.object] = &e;
        for (const ScreenElement& e : all) {
            if (!e.label || e.label->text.empty()) continue;
            for (const SceneObject* p = e.object->parent(); p; p = p->parent())
                if (const auto it = panels.find(p); it != panels.end()) {
                    const ScreenElement& panel = *it->second;
                    if (e.min.x < panel.min.x - 0.5f || e.min.y < panel.min.y - 0.5f || e.max.x > panel.max.x + 0.5f ||
                        e.max.y > panel.max.y + 0.5f)
                        fault(at + "the text \"" + e.label->text + "\" of " + where(e) + " runs off " + where(panel));
                    break;
                }
        }
        // A bar says what it measures: a text on it or beside it (the health bar's heart is its own).
        for (const ScreenElement& bar : all) {
            if (bar.covered || !bar.image) continue;
            const std::string& sprite = bar.image->sprite;
            if (sprite != "bar" && sprite != "duelbar" && sprite != "cashbar") continue;
            bool labelled = false;
            for (const ScreenElement& l : all)
                if (l.label && !l.label->text.empty() && gap(bar, l) <= 60) labelled = true;
            if (!labelled) fault(at + "the bar " + where(bar) + " has no label");
        }
        // A text placed in the world is not half hidden behind a panel drawn over it.
        if (const Camera* camera = Camera::viewing()) {
            const float focal = height * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
            for (const WorldText* t : world.scene().findAll<WorldText>()) {
                if (!t->object().activeInHierarchy() || !t->enabled() || t->text.empty()) continue;
                const Vec3 p = camera->worldToScreenPoint(t->object().position());
                if (p.z <= 0.01f) continue;
                const float size = std::clamp(t->characterSize * focal / p.z, 6.f, 160.f);
                const float w = 0.55f * size * static_cast<float>(t->text.size());
                ScreenElement text{.object = const_cast<SceneObject*>(&t->object()),
                                   .min = Vec2(p.x - w / 2, height - p.y - size / 2),
                                   .max = Vec2(p.x + w / 2, height - p.y + size / 2)};
                for (const auto& [object, panel] : panels) {
                    const bool inside = text.min.x >= panel->min.x && text.max.x <= panel->max.x &&
                                        text.min.y >= panel->min.y && text.max.y <= panel->max.y;
                    if (overlap(text, *panel) && !inside)
                        fault(at + "the world text \"" + t->text + "\" at " + where(text) + " lies half behind " +
                              where(*panel));
                }
            }
        }
        for (const ScreenElement& e : all) {
            if (e.covered) continue;
            if (e.image && e.image->sprite == "joystick") sticks.push_back(e);
            else if (e.image && e.image->color.a > 0.05f && !coversBelow(e.image->sprite))
                pictures.push_back(e);
            if (e.button && e.button->pressable()) shown.push_back(e);
        }
        // A stick is dragged by the thumb: nothing else it could hide lies under it.
        for (const ScreenElement& s : sticks)
            for (const ScreenElement& p : pictures)
                if (overlap(s, p) && !related(*s.object, *p.object))
                    fault(at + "the stick " + where(s) + " lies over " + where(p));
        const auto& steering = ButtonKeys::steeringKeys();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const ScreenElement& e = shown[i];
            const std::string key = ButtonKeys::keyOf(*e.button);
            const std::string path = std::to_string(world.sceneIndex()) + ":" + e.object->path();
            if (key.empty()) fault(at + where(e) + " (" + e.button->operation + ") has no key");
            if (std::find(steering.begin(), steering.end(), key) != steering.end())
                fault(at + where(e) + " takes the steering key " + key);
            if (e.min.x < -0.5f || e.min.y < -0.5f || e.max.x > width + 0.5f || e.max.y > height + 0.5f)
                fault(at + where(e) + " lies partly off the screen");
            if (auto [it, fresh] = keys_.emplace(path, key); !fresh && it->second != key)
                fault(at + where(e) + " changed its key from " + it->second + " to " + key);
            for (std::size_t j = 0; j < i; ++j) {
                const ScreenElement& o = shown[j];
                if (overlap(e, o)) fault(at + where(e) + " lies over " + where(o));
            }
            for (const ScreenElement& s : sticks)
                if (overlap(e, s)) fault(at + where(e) + " lies over the stick " + where(s));
        }
        // Every key answers one thing on the screen: a button's keys, and the
        // keys that tap the things in the world a menu answers.
        std::map<std::string, std::string> owner;
        auto claim = [&](const std::string& key, const std::string& what) {
            if (auto [it, fresh] = owner.emplace(key, what); !fresh)
                fault(at + what + " and " + it->second + " share the key " + key);
        };
        for (const ScreenElement& e : shown)
            for (const std::string& key : ButtonKeys::keysOf(*e.button)) claim(key, e.object->path());
        for (const TapKey& tap : ButtonKeys::tapKeys(world)) {
            claim(tap.key, "the tap target " + tap.object->path());
            if (tap.min.x < 0 || tap.min.y < 0 || tap.max.x > width || tap.max.y > height)
                fault(at + "the tap target " + tap.object->path() + " lies partly off the screen");
        }
        ++looks_;
    }

    // Every fault seen, one a line ("" when none).
    [[nodiscard]] std::string faults() const {
        std::string all;
        for (const std::string& f : order_) all += f + "\n";
        return all;
    }
    [[nodiscard]] int looks() const { return looks_; }

private:
    // Kept once, with the first state it was seen in.
    void fault(const std::string& text) {
        if (seen_.insert(text).second && order_.size() < 40) order_.push_back(text + " (" + state_ + ")");
    }
    std::string state_;
    std::map<std::string, std::string> keys_;
    std::set<std::string> seen_;
    std::vector<std::string> order_;
    int looks_ = 0;
};

// The hero's on-foot controls: none of them shows while he is in a vehicle.
constexpr const char* kOnFoot[] = {"punchBtn", "kickBtn", "B_Fire",    "Fly_Girl", "punchBtn2",
                                   "kickBtn2", "Fly",     "CamChange", "btn_Punch"};

Button* pressableButton(World& world, const std::string& operation) {
    for (Button* b : world.scene().findAll<Button>())
        if (b->operationName() == operation && b->pressable()) return b;
    return nullptr;
}

// Runs frames until a button bound to `operation` can be pressed; false when none came within `seconds`.
bool runUntilPressable(World& world, const std::string& operation, double seconds = 40) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        if (pressableButton(world, operation)) return true;
        world.frame();
    }
    return pressableButton(world, operation) != nullptr;
}

// Presses the button bound to `operation`, then lets a second of play pass, looking as it goes.
void pressAndLook(World& world, ScreenAudit& audit, const std::string& operation, const std::string& state) {
    Button* b = pressableButton(world, operation);
    ASSERT_TRUE(b) << "no pressable " << operation << " for " << state;
    ASSERT_TRUE(b->press());
    for (int f = 0; f < 60; ++f) {
        world.frame();
        if (f % 10 == 0) audit.look(world, state);
    }
}

// The menus: the main menu (with its exit question on the phone), the
// showroom and the level selection with every level open.
TEST(ControlsLayout, Menus) {
    ScreenAudit audit;
    for (const int scene : {0, 1, 2}) {
        auto world = seededScene(scene, 1);
        world->prefs().setInt("LevelOpen", 15);
        ASSERT_TRUE(world->loadScene(scene));
        for (int f = 0; f < 30; ++f) world->frame();
        audit.look(*world, "menu");
    }
    auto phone = seededScene(0, 1);
    phone->setAndroid(true);
    for (int f = 0; f < 5; ++f) phone->frame();
    phone->service<Input>().queueBackKey();
    for (int f = 0; f < 5; ++f) phone->frame();
    audit.look(*phone, "exit question");
    EXPECT_EQ(audit.faults(), "");
}

// A key of a thing in the world taps it as the mouse would (down and up at
// the point the window taps), and the screen answers as it answers a tap.
TEST(ControlsLayout, TapKeysDoWhatATapDoes) {
    auto tap = [](World& world, const std::string& key) {
        const std::vector<TapKey> taps = ButtonKeys::tapKeys(world);
        const auto it = std::find_if(taps.begin(), taps.end(), [&](const TapKey& t) { return t.key == key; });
        ASSERT_NE(it, taps.end()) << "scene " << world.sceneIndex() << " has no tap target for " << key;
        InputLog::apply(world, {InputEvent::Kind::Pointer, it->at.x, it->at.y, 1, 0, {}});
        InputLog::apply(world, {InputEvent::Kind::Pointer, it->at.x, it->at.y, 0, 0, {}});
    };
    struct Opens {
        int scene;
        const char* key;
        int opened;
    };
    for (const Opens c : {Opens{0, "1", 2}, Opens{0, "2", 18}, Opens{0, "3", 19}, Opens{1, "Enter", 2}}) {
        SCOPED_TRACE(std::string("scene ") + std::to_string(c.scene) + ", key " + c.key);
        auto world = seededScene(c.scene, 1);
        for (int f = 0; f < 5; ++f) world->frame();
        tap(*world, c.key);
        for (int f = 0; f < 5 && world->sceneIndex() == c.scene; ++f) world->frame();
        EXPECT_EQ(world->sceneIndex(), c.opened);
    }
    // The showroom's arrows: Z shows the second model, X the first again.
    auto showroom = seededScene(1, 1);
    for (int f = 0; f < 5; ++f) showroom->frame();
    const auto* screen = showroom->scene().findAll<excavatorselectionscript>().front();
    for (const auto& [key, model] : {std::pair{"Z", 2}, std::pair{"X", 1}}) {
        tap(*showroom, key);
        for (int f = 0; f < 3; ++f) showroom->frame();
        EXPECT_EQ(screen->exnumber, model) << "after " << key;
    }
}

class SceneControls : public ::testing::TestWithParam<int> {};

// The built-in player's own run through the scene: every state it passes
// (the opening, the card, play on foot and in whatever it drives or flies,
// the duel, the climb, the end) is looked at.
TEST_P(SceneControls, ThroughTheBotsRun) {
    auto world = seededScene(GetParam(), 1);
    ScreenAudit audit;
    std::ostringstream story;
    long long frame = 0;
    const HeadlessPlay::Result result = HeadlessPlay::play(*world, botOptions(1), story, [&](World& w) {
        if (++frame % 3 == 0) audit.look(w, "the bot's run at frame " + std::to_string(frame));
    });
    audit.look(*world, "the run's end (" + result.outcome + ")");
    EXPECT_EQ(audit.faults(), "");
}

// The states the bot may pass by: each vehicle got into and left, flight,
// and the pause, failure and time-up dialogs.
TEST_P(SceneControls, InEveryStateAPlayerReaches) {
    const int scene = GetParam();
    ScreenAudit audit;
    auto world = seededScene(scene, 1);
    bool card = false;
    for (int f = 0; f < 60 * 40 && !card; ++f) {
        world->frame();
        card = pressableButton(*world, "Btn_Play") || pressableButton(*world, "DeActiveUIlable");
    }
    ASSERT_TRUE(card || scene >= 20) << "no mission card";
    audit.look(*world, "the mission card");
    if (pressableButton(*world, "Btn_Play")) pressAndLook(*world, audit, "Btn_Play", "play");
    if (pressableButton(*world, "DeActiveUIlable")) pressAndLook(*world, audit, "DeActiveUIlable", "play");
    ASSERT_TRUE(runUntilPressable(*world, "Dia_Paused", 20)) << "no pause button in play";
    audit.look(*world, "play");

    // Into every vehicle and out again.
    std::vector<std::string> doors;
    for (VehicleDoor* d : world->scene().findAll<VehicleDoor>()) doors.push_back(d->object().path());
    for (const std::string& path : doors) {
        SceneObject* door = world->scene().findByPath(path);
        SceneObject* hero = world->scene().findWithTag("Player");
        if (!door || !door->activeInHierarchy() || !hero) continue;
        const Vec3 start = hero->position();  // where he stood: ground to drive to
        hero->setPosition(door->position() + Vec3(1.5f, 0, 0));
        if (!runUntilPressable(*world, "GetIn", 2)) continue;
        audit.look(*world, "beside " + path);
        std::vector<std::string> before;  // the on-foot controls shown before getting in
        for (const char* foot : kOnFoot)
            if (pressableButton(*world, foot)) before.emplace_back(foot);
        const std::string inside = "in the vehicle of " + path;
        pressAndLook(*world, audit, "GetIn", inside);
        for (const char* foot : kOnFoot)
            EXPECT_FALSE(pressableButton(*world, foot))
                << "scene " << scene << ", " << inside << ": " << foot << " shows";
        // Paused and resumed inside (Resume shows Punch and Kick again, as the rules say; they must still fit).
        pressAndLook(*world, audit, "Dia_Paused", "paused " + inside);
        pressAndLook(*world, audit, "Btn_Resume", "resumed " + inside);
        // Driven to where the hero stood: getting out leaves it there, in view, to get in again.
        if (SceneObject* drive = door->get<VehicleDoor>()->vehicle.get()) drive->setPosition(start);
        for (int f = 0; f < 5; ++f) world->frame();
        bool left = false;
        for (const char* leave : {"PersonBtn", "HeliPerson", "PersonBtnTank"})
            if (pressableButton(*world, leave)) {
                pressAndLook(*world, audit, leave, "out of the vehicle of " + path);
                left = true;
                break;
            }
        EXPECT_TRUE(left) << "scene " << scene << ", " << inside << ": no way out";
        if (!left) continue;
        for (int f = 0; f < 60 && !pressableButton(*world, "GetIn"); ++f) world->frame();
        EXPECT_TRUE(pressableButton(*world, "GetIn"))
            << "scene " << scene << ", out of " << path << ": no button to get in again beside the vehicle";
        for (const std::string& foot : before)
            EXPECT_TRUE(pressableButton(*world, foot))
                << "scene " << scene << ", out of " << path << ": " << foot << " did not come back";
    }
    // On a wall: the climbing stick shows as the climb shows it (the house's trigger is content).
    for (JoystickClimbDriver* climb : world->scene().findAll<JoystickClimbDriver>())
        if (SceneObject* panel = climb->panel.get(); panel && !panel->activeSelf()) {
            panel->setActive(true);
            world->frame();
            audit.look(*world, "climbing");
            panel->setActive(false);
            world->frame();
        }
    for (const char* fly : {"Fly_Girl", "flybtnFun"})
        if (pressableButton(*world, fly)) {
            pressAndLook(*world, audit, fly, "flying");
            break;
        }

    pressAndLook(*world, audit, "Dia_Paused", "paused");
    pressAndLook(*world, audit, "Btn_Resume", "resumed");
    GameDialogs* dialogs = world->scene().findWithTag("MainCamera")->get<GameDialogs>();
    ASSERT_TRUE(dialogs);
    if (!world->scene().findAll<CitizensController>().empty()) {
        CitizensController::citizenslife = 0;  // a citizen shot: the failure with its message
        for (int f = 0; f < 60 * 5; ++f) {
            world->frame();
            if (f % 20 == 0) audit.look(*world, "a citizen shot");
        }
    } else {
        dialogs->Dia_Failed();
        for (int f = 0; f < 30; ++f) world->frame();
    }
    audit.look(*world, "the failure dialog");

    auto again = seededScene(scene, 1);
    runUntilPressable(*again, "Btn_Play", 40);
    again->scene().findWithTag("MainCamera")->get<GameDialogs>()->Dia_TimesUp();
    for (int f = 0; f < 30; ++f) again->frame();
    audit.look(*again, "the time-up dialog");
    auto won = seededScene(scene, 1);
    won->scene().findWithTag("MainCamera")->get<GameDialogs>()->Dia_Success();
    for (int f = 0; f < 30; ++f) won->frame();
    audit.look(*won, "the success dialog");
    EXPECT_EQ(audit.faults(), "");
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneControls, ::testing::Range(3, 22),
                         [](const ::testing::TestParamInfo<int>& i) { return "scene" + std::to_string(i.param); });

}  // namespace
}  // namespace hc::test
