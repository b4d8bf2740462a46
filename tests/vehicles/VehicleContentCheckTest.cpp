// `herocity check` on the vehicles' wiring: each reference the tank's and the
// helicopter's leave buttons need and lack, a vehicle without its exit
// point, and a get-in that leaves one of the hero's on-foot buttons on
// screen, is reported once with the scene file, the object, the field and a
// fix; complete wiring is clean.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc {
namespace {

using nlohmann::json;

// Builds one scene with the tank, the helicopter and a get-in door, in which each object path in
// the three vehicle components leads to an object that is there. The order of the top-level
// objects matters: the faults below reach the tank as objects[1] and the helicopter as objects[3].
// The exit points go by position too, so TankExit and HeliExit come first among the children. Slot
// carries no Button component and is absent from the door's hide list, yet the scene has to pass
// as complete.
json depot() {
    return json::parse(R"({"objects": [
      {"name": "Hero Player"},
      {"name": "Tank", "components": [
        {"class": "TankController", "player": "Hero Player", "tankdummy": "ParkedTank", "tank": "Tank",
         "peronbtn": "GUI/LeaveTank", "tankjoysticks": "GUI/TankStick", "personjoysticks": "GUI/Feet"}],
       "children": [{"name": "TankExit"}]},
      {"name": "ParkedTank", "components": [
        {"class": "VehicleDoor", "button": "GUI/GetIn", "vehicle": "Tank",
         "hide": ["Hero Player", "Buttons/Punch", "Buttons/TakeOff"]}]},
      {"name": "Helicopter", "components": [
        {"class": "HelicopterController", "player": "Hero Player", "raycube": "Helicopter/RayCube", "blast": "VehicleBlast",
         "helicopter": "Helicopter", "helicopterdummy": "ParkedHelicopter", "helicoptertopersonbtn": "GUI/LeaveHeli",
         "helijoy1": "GUI/Lift", "helijoy2": "GUI/Move", "personjoy": "GUI/Feet", "destination": "Pad",
         "pbtn": "GUI/Pause", "alljoysticks": "GUI", "allbuttons": "GUI", "map": "GUI/Map"}],
       "children": [{"name": "HeliExit"}, {"name": "RayCube"}]},
      {"name": "ParkedHelicopter"},
      {"name": "Pad"},
      {"name": "GUI", "children": [
        {"name": "LeaveTank"}, {"name": "TankStick"}, {"name": "Feet"}, {"name": "LeaveHeli"}, {"name": "Lift"},
        {"name": "Move"}, {"name": "Pause"}, {"name": "Map"},
        {"name": "GetIn", "components": [{"class": "Button", "target": "ParkedTank", "operation": "VehicleDoor.GetIn"}]}]},
      {"name": "Buttons", "tag": "mybtns", "children": [
        {"name": "Punch", "components": [{"class": "Button", "target": "ParkedTank", "operation": "VehicleDoor.GetIn"}]},
        {"name": "TakeOff", "components": [{"class": "Button", "target": "ParkedTank", "operation": "VehicleDoor.GetIn"}]},
        {"name": "Slot"}]}
    ]})");
}

// Returns a reference into the scene that was passed in, so erasing or assigning through it edits
// that scene. It searches the top-level objects only and takes the first component. The object
// must have one: on ParkedHelicopter, the non-const operator[] would insert a null entry and
// return that instead of failing.
json& component(json& scene, const std::string& object) {
    for (json& o : scene["objects"])
        if (o.value("name", "") == object) return o["components"][0];
    throw std::runtime_error("no object " + object);
}

class VehicleContentCheck : public test::ContentCheckScene {};

TEST_F(VehicleContentCheck, CompleteWiringIsClean) {
    const std::vector<std::string> found = problems(depot());
    // The message is streamed only when the assertion fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST_F(VehicleContentCheck, EachMissingPieceIsReportedOnceWithItsPlaceAndFix) {
    const std::string scene = "scenes/level2.json: object ";
    // Each entry holds a label, an edit that breaks one piece of wiring, and the full text
    // expected from the check.
    const std::vector<Fault> faults = {
        {"the tank's hero", [](json& s) { component(s, "Tank").erase("player"); },
         scene + "\"Tank\", TankController.player: no player (the hero) (fix: set \"player\" to the path of that "
                 "object)"},
        {"the tank's exit point", [](json& s) { s["objects"][1].erase("children"); },
         scene + "\"Tank\", TankController: the tank has no first child (its exit point) (fix: give the tank a first "
                 "child where the hero stands when he gets out)"},
        {"the helicopter's leave button", [](json& s) { component(s, "Helicopter").erase("helicoptertopersonbtn"); },
         scene + "\"Helicopter\", HelicopterController.helicoptertopersonbtn: no helicoptertopersonbtn (the "
                 "leave-helicopter button) (fix: set \"helicoptertopersonbtn\" to the path of that object)"},
        {"the helicopter's exit point",
         [](json& s) {
             // Emptying the children removes the exit point and RayCube together. The raycube path
             // is moved to Pad, which exists, so that the missing exit point stays the sole fault.
             s["objects"][3]["children"] = json::array();
             component(s, "Helicopter")["raycube"] = "Pad";
         },
         scene + "\"Helicopter\", HelicopterController: the helicopter has no first child (its exit point) (fix: give "
                 "the helicopter a first child where the hero stands when he gets out)"},
        {"a get-in that leaves an on-foot button on screen",
         [](json& s) {
             // Punch stays in the list and TakeOff drops out, so just one of the two on-foot
             // buttons is left on screen.
             component(s, "ParkedTank")["hide"] = json::array({"Hero Player", "Buttons/Punch"});
         },
         scene + "\"ParkedTank\", VehicleDoor.hide: the on-foot button Buttons/TakeOff stays on screen in the "
                 "vehicle (fix: add \"Buttons/TakeOff\" to \"hide\")"},
    };
    expectEachReportedOnce(depot(), faults);
}

}  // namespace
}  // namespace hc
