// `herocity check` on a scene with the climbable house and a hero on the
// climbing stick: a complete scene is clean, and each piece the climbing
// driver lacks is reported once with the scene file, the object, the field
// and a fix.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc {
namespace {

using nlohmann::json;

// Builds one complete scene as JSON and checks that the content check finds nothing in it, then
// breaks it in one place per case and compares the report with the exact expected text. The scene
// is parsed afresh on each call, so an edit made to one copy cannot reach another test. The edits
// go through a helper that finds the climbing driver inside the hero, or address the hero's
// components directly.
json house() {
    // Order matters here: counting from 0, the camera is object 0, the ClimbRig include 1 and the
    // hero 2, and CharacterController is the hero's component 0. The edits below use these
    // positions.
    return json::parse(R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "components": [{"class": "Camera"}, {"class": "GameDialogs"}]},
      {"include": "ClimbRig", "position": [10, 0, 0]},
      {"name": "Hero", "tag": "Player", "components": [
        {"class": "CharacterController"},
        {"class": "JoystickCharacterDriver", "joystick": "Move_Turn_Joystick"},
        {"class": "JoystickClimbDriver", "joystick": "Climb_Joystick", "panel": "GUI/Climb_Joystick"},
        {"class": "ClipPlayer", "clips": ["idle", "run", "walk", "climbstop", "jumpStand", "dieforward"]},
        {"class": "SoundSource"},
        {"class": "animationsControl", "joystickup": "GUI/Climb_Joystick", "joystickfake": "GUI/Climb_Wait",
         "joystickorg": "GUI/Move_Turn_Joystick", "climb1Position": "Climb/ClimbPose", "MainCamera": "MainCamera",
         "buttons": "GUI/Buttons", "warning": "GUI/Warning", "warningsound": "GUI/Siren"}]},
      {"name": "GUI", "children": [
        {"name": "Climb_Joystick", "active": false}, {"name": "Climb_Wait", "active": false},
        {"name": "Move_Turn_Joystick"}, {"name": "Buttons"}, {"name": "Warning", "active": false},
        {"name": "Siren", "active": false}]}
    ]})");
}

// Returns a reference into the caller's scene, so erasing or assigning a key changes that scene in
// place.
json& climber(json& scene) {
    for (json& c : scene["objects"][2]["components"])
        if (c["class"] == "JoystickClimbDriver") return c;
    throw std::runtime_error("no climbing driver");
}

class ClimbContentCheck : public test::ContentCheckScene {};

TEST_F(ClimbContentCheck, ACompleteSceneIsClean) {
    const std::vector<std::string> found = problems(house());
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST_F(ClimbContentCheck, EachMissingPieceOfTheClimbingDriverIsReportedOnce) {
    const std::string scene = "scenes/level2.json: object \"Hero\", JoystickClimbDriver";
    // Each entry holds a label, one edit and the full expected message. A missing component has no
    // field to name, so the third message follows the prefix with a colon, not ".field".
    const std::vector<Fault> faults = {
        {"the climbing stick on screen", [](json& s) { climber(s).erase("panel"); },
         scene + ".panel: the climbing driver has no on-screen climbing stick, so it never climbs (fix: set "
                 "\"panel\" to the path of the climbing stick's screen element)"},
        {"the stick's name", [](json& s) { climber(s)["joystick"] = ""; },
         scene + ".joystick: the climbing driver names no joystick (fix: set \"joystick\" to the climbing stick's "
                 "name (\"Climb_Joystick\"))"},
        {"the character controller", [](json& s) { s["objects"][2]["components"].erase(0); },
         scene + ": the climbing driver needs a CharacterController to move (fix: add a CharacterController to "
                 "Hero)"},
    };
    expectEachReportedOnce(house(), faults);
}

}  // namespace
}  // namespace hc
