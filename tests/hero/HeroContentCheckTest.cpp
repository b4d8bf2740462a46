// `herocity check` on a mission scene with the hero and his enemies: each piece
// the hero's and the enemies' components need and lack is reported once, with
// the scene file, the object, the field and a fix; a complete scene is clean.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc {
namespace {

using nlohmann::json;
using test::componentOf;

// Builds a mission scene that the check accepts, then breaks it one piece at a time and compares
// what is reported. arena() parses a fresh document on each call, and object() and componentOf()
// hand out references into it, so a fault edits the scene in place before problems() or
// expectEachReportedOnce() checks it. Several faults reach objects and components by index, so the
// order of the lists in the JSON matters: inserting an object or component ahead of an indexed one
// makes a fault break something else.
json arena() {
    return json::parse(R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "components": [
        {"class": "GameDialogs"},
        {"class": "herohealth", "buttons": "GUI/Buttons", "joystick": "GUI/Joysticks", "pausebtn": "GUI/Pause",
         "healthbar": "GUI/HealthBar"},
        {"class": "JoystickEvent", "person": "Hero Player"},
        {"class": "EnemySpawner", "enabled": false, "Player": "Hero Player", "enemies": ["Enemy"], "eneCount": 2}]},
      {"name": "Ground", "tag": "ground", "components": [{"class": "BoxCollider", "size": [50, 1, 50]}]},
      {"include": "Hero", "overrides": [
        {"path": "", "class": "HeroController", "btns": "GUI/Buttons", "pasuebtn": "GUI/Pause",
         "joysticks": "GUI/Joysticks", "cashbar": "GUI/CashBar", "KilledEnemies": "GUI/Kills"}]},
      {"include": "EnemySpawnPoint", "position": [20, 0, 0]},
      {"include": "Enemy", "name": "Thug", "position": [10, 0, 10]},
      {"name": "GUI", "children": [
        {"name": "Buttons", "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}, {"name": "B3"},
                                         {"name": "B4"}, {"name": "B5"}, {"name": "B6"}, {"name": "B7"}]},
        {"name": "Joysticks"}, {"name": "Pause"}, {"name": "CashBar"},
        {"name": "Kills", "components": [{"class": "Label"}]},
        {"name": "HealthBar", "components": [{"class": "Image"}]}]}
    ]})");
}

// Matches an object by its "name" or, when it comes from a template, by its "include", so the
// enemy answers to both "Thug" and "Enemy". The first match in list order wins. The reference
// points into the scene's own array: do not hold it across adding or erasing objects.
json& object(json& scene, const std::string& name) {
    for (json& o : scene["objects"])
        if (o.value("name", "") == name || o.value("include", "") == name) return o;
    // A misspelt name throws here instead of letting a fault edit nothing and fail later for an
    // unclear reason.
    throw std::runtime_error("no object " + name);
}

class HeroContentCheck : public test::ContentCheckScene {};

TEST_F(HeroContentCheck, ACompleteSceneIsClean) {
    const std::vector<std::string> found = problems(arena());
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST_F(HeroContentCheck, EachMissingPieceIsReportedOnceWithItsPlaceAndFix) {
    const std::string scene = "scenes/level2.json: object ";
    // The indices count from an unbroken arena(): objects[3] is the spawn point and objects[5] the
    // GUI; in the camera's components 0 is GameDialogs and 2 is JoystickEvent. Erasing button 7
    // leaves children 0 to 6, so child 6 still exists and just the count is wrong. The object
    // included as "Hero" is reported as "Hero Player", the name the other components' paths use
    // too.
    const std::vector<Fault> faults = {
        {"the health bar", [](json& s) { componentOf(object(s, "MainCamera"), "herohealth").erase("healthbar"); },
         scene + "\"MainCamera\", herohealth.healthbar: no healthbar (shows the health) (fix: set \"healthbar\" to "
                 "the path of that object)"},
        {"the dialogs beside the health", [](json& s) { object(s, "MainCamera")["components"].erase(0); },
         scene + "\"MainCamera\", herohealth: no GameDialogs beside herohealth (the failure dialog it opens) (fix: "
                 "add GameDialogs to MainCamera)"},
        {"the hero's buttons", [](json& s) { object(s, "Hero")["overrides"][0].erase("btns"); },
         scene + "\"Hero Player\", HeroController.btns: no btns (the on-foot buttons swapped in flight, hidden at "
                 "the end) (fix: set \"btns\" to the path of that object)"},
        {"a button short", [](json& s) { s["objects"][5]["children"][0]["children"].erase(7); },
         scene + "\"Hero Player\", HeroController.btns: GUI/Buttons has 7 children, not 8 (fix: give it the eight "
                 "action buttons; child 6 is the one shown in flight)"},
        {"the joystick handler's hero",
         [](json& s) { componentOf(object(s, "MainCamera"), "JoystickEvent").erase("person"); },
         scene + "\"MainCamera\", JoystickEvent.person: no person (the hero whose states the stick picks) (fix: set "
                 "\"person\" to the path of that object)"},
        {"the joystick handler", [](json& s) { object(s, "MainCamera")["components"].erase(2); },
         scene + "\"Hero Player\", HeroController: no JoystickEvent looks at this hero (the stick never walks, runs "
                 "or flies him, the action lock never ends, his death is never shown) (fix: add a JoystickEvent with "
                 "\"person\": \"Hero Player\" to the main camera object)"},
        {"the spawn points", [](json& s) { s["objects"].erase(3); },
         scene + "\"MainCamera\", EnemySpawner: no spawn points tagged \"Enemy spawn position\" in the scene (fix: "
                 "place objects tagged \"Enemy spawn position\" where enemies may appear)"},
        {"the markers of a ten-life enemy", [](json& s) { object(s, "Enemy")["tag"] = "BEnemy"; },
         scene + "\"Thug\", EnemyController: child 0 must hold 10 life markers with a Renderer each (tag \"BEnemy\") "
                 "(fix: lay out the markers as the Enemy template does)"},
    };
    expectEachReportedOnce(arena(), faults);
}

// A failure while driving must hide the vehicle's controls: a scene with a car
// asks for them, a scene without one does not.
TEST_F(HeroContentCheck, AVehicleSceneNamesTheVehicleControls) {
    const std::string expected =
        "scenes/level2.json: object \"MainCamera\", herohealth.carcontrols: no carcontrols (the vehicle's "
        "controls, hidden on a failure while driving) (fix: set \"carcontrols\" to the path of that object)";
    // Looks for the whole line among whatever else is reported, since the bare Car added below is
    // no complete vehicle and other problems about it would not matter here.
    const auto has = [&](const std::vector<std::string>& found) {
        return std::find(found.begin(), found.end(), expected) != found.end();
    };
    json s = arena();
    EXPECT_FALSE(has(problems(s)));
    // An object with a CarController is all that changes between the two checks, so it alone makes
    // carcontrols required.
    s["objects"].push_back(json::parse(R"({"name": "Car", "components": [{"class": "CarController"}]})"));
    EXPECT_TRUE(has(problems(s)));
    // GUI/Buttons already exists in arena(), so the path leads to a real object; that
    // herohealth.buttons names the same one does not bring the problem back.
    componentOf(object(s, "MainCamera"), "herohealth")["carcontrols"] = "GUI/Buttons";
    EXPECT_FALSE(has(problems(s)));
}

}  // namespace
}  // namespace hc
