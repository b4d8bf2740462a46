#include "app/window/ButtonKeys.h"

#include <map>
#include <optional>

#include "app/ShowMe.h"
#include "flow/excavatorselectionscript.h"
#include "flow/lvlslct0.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"

namespace hc {

namespace {

// Operation (without its class) → key. Buttons of one kind share a key
// across the scenes and rigs that carry them (the clip hero's Punch is J as
// the animated hero's is); the get-in and get-out buttons of a vehicle are
// one key, G, since the two are never shown together.
const std::map<std::string, std::string, std::less<>>& table() {
    static const std::map<std::string, std::string, std::less<>> keys = {
        // Dialogs and cards: keys of their own.
        {"Btn_Play", "Enter"},
        {"DeActiveUIlable", "Enter"},
        {"Btn_Next", "Enter"},
        {"Btn_Resume", "Enter"},
        {"Btn_Main", "Backspace"},
        {"Btn_Restart", "F5"},
        {"Yes", "Enter"},
        {"No", "Backspace"},
        // Menus.
        {"GamePlay", "Enter"},
        {"FeedBack", "B"},
        {"MoreApps", "M"},
        {"backbuttton", "Backspace"},
        // Play: the hero.
        {"Dia_Paused", "P"},
        {"punchBtn", "J"},
        {"PunchBtnPress", "J"},
        {"Fly", "H"},  // the flying strike
        {"kickBtn", "K"},
        {"KickBtnPress", "K"},
        {"B_Fire", "L"},
        {"Fly_Girl", "U"},
        {"flybtnFun", "U"},
        {"punchBtn2", "I"},
        {"kickBtn2", "O"},
        {"CamChange", "C"},
        {"btn_Punch", "Space"},
        // Vehicles.
        {"GetIn", "G"},
        {"PersonBtn", "G"},
        {"HeliPerson", "G"},
        {"PersonBtnTank", "G"},
        {"B_FireTank", "X"},
        // The air battle.
        {"fire_func", "J"},
        {"missile_func", "K"},
        {"fire_func1", "L"},
        {"missile_func1", "I"},
        {"camera_func", "C"},
        {"controlChange_func", "T"},
    };
    return keys;
}

// Scene links by the scene they open (the main menu's Showroom and Air Combat).
std::string sceneLinkKey(const Button& button) {
    if (button.args.size() != 1) return "";
    if (button.args[0] == "1") return "H";
    if (button.args[0] == "20") return "N";
    return "";
}

// Level buttons: 1-9 and 0 for levels 1-10, F1-F5 for 11-15.
std::string levelKey(const Button& button) {
    if (button.args.size() != 1) return "";
    int level = 0;
    for (const char c : button.args[0]) {
        if (c < '0' || c > '9') return "";
        level = level * 10 + (c - '0');
    }
    if (level >= 1 && level <= 9) return std::string(1, static_cast<char>('0' + level));
    if (level == 10) return "0";
    if (level >= 11 && level <= 15) return "F" + std::to_string(level - 10);
    return "";
}

// The face of `object` as `camera` sees it, and the key that taps its middle;
// nothing when it is hidden or not wholly in front of the camera.
std::optional<TapKey> tapKey(const Camera& camera, const SceneObject* object, std::string key) {
    if (!object || !object->activeInHierarchy() || object->destroyed()) return std::nullopt;
    TapKey tap{object, std::move(key)};
    const Vec3 half = (object->visual ? object->visual->size : Vec3(1)) * 0.5f;
    tap.min = Vec2(1e9f);
    tap.max = Vec2(-1e9f);
    for (int c = 0; c < 8; ++c) {
        const Vec3 corner((c & 1 ? 1.f : -1.f) * half.x, (c & 2 ? 1.f : -1.f) * half.y, (c & 4 ? 1.f : -1.f) * half.z);
        const Vec3 s = camera.worldToScreenPoint(object->position() + corner);
        if (s.z <= 0) return std::nullopt;
        tap.min = glm::min(tap.min, Vec2(s));
        tap.max = glm::max(tap.max, Vec2(s));
    }
    tap.at = Vec2(camera.worldToScreenPoint(object->position()));
    return tap;
}

}  // namespace

std::vector<TapKey> ButtonKeys::tapKeys(World& world) {
    std::vector<TapKey> taps;
    const Camera* camera = Camera::main();
    if (!camera) return taps;
    Scene& scene = world.scene();
    auto add = [&](const SceneObject* object, const char* key) {
        if (auto tap = tapKey(*camera, object, key)) taps.push_back(std::move(*tap));
    };
    // The main menu's story boards: 1, 2 and 3, as the stories are numbered.
    for (const lvlslct0* boards : scene.findAll<lvlslct0>()) {
        if (!boards->isActiveAndEnabled()) continue;
        add(scene.findByName("story1"), "1");
        add(scene.findByName("story2"), "2");
        add(scene.findByName("story3"), "3");
        break;
    }
    // The showroom: Z and X side by side for the two arrows, Enter for Select
    // (the screen's main choice; it shows no button).
    for (const excavatorselectionscript* showroom : scene.findAll<excavatorselectionscript>()) {
        if (!showroom->isActiveAndEnabled()) continue;
        add(showroom->left.get(), "Z");
        add(showroom->right.get(), "X");
        add(scene.findByName("select"), "Enter");
        break;
    }
    return taps;
}

std::vector<std::string> ButtonKeys::keysOf(const Button& button) {
    std::vector<std::string> keys;
    if (std::string key = keyOf(button); !key.empty()) keys.push_back(std::move(key));
    if (button.operationName() == "Btn_Resume" && button.object().name() != ShowMe::kButtonName) keys.emplace_back("P");
    return keys;
}

std::string ButtonKeys::keyOf(const Button& button) {
    // The pause dialog's "Show me" resumes as Resume does (the front-end then
    // hands the game to the built-in player): F1, the key of asking for help,
    // which also takes the game back.
    if (button.object().name() == ShowMe::kButtonName) return ShowMe::kKey;
    const std::string op = button.operationName();
    if (op == "Open") return sceneLinkKey(button);
    if (op == "button") return levelKey(button);
    const auto& keys = table();
    const auto it = keys.find(op);
    return it == keys.end() ? "" : it->second;
}

std::string ButtonKeys::caption(std::string_view key) {
    if (key == "Backspace") return "Bksp";
    return std::string(key);
}

std::string ButtonKeys::caption(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : "/") + caption(key);
    return text;
}

const std::vector<std::string>& ButtonKeys::steeringKeys() {
    static const std::vector<std::string> keys = {"W", "A",  "S",    "D",    "Q",     "E",     "R",
                                                  "F", "Up", "Down", "Left", "Right", "Escape"};
    return keys;
}

}  // namespace hc
