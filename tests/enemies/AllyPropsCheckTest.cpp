// `herocity check` on a scene with the small props of the ally missions: each
// piece a prop needs and lacks (its target, a collider to tap, a sound to
// play, a renderer to copy from, a character controller to feel touches
// with) is reported once with the scene file, the object, the field and a
// fix; a complete scene is clean.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc {
namespace {

using nlohmann::json;
using test::objectNamed;

// Builds a small scene in JSON in which each prop has what it needs, as the baseline of both
// tests. One test expects no problems in the untouched scene; the other takes away one piece at a
// time and expects the message for that piece. The edits address components and children by
// position, for example children[1] of Fountain for the tap, so the order of the entries here must
// match them.
json square() {
    return json::parse(R"({"objects": [
      {"name": "Pointer", "components": [{"class": "TargetPod", "arrowTarget": "Boat"}]},
      {"name": "Boat", "components": [{"class": "enem", "Target": "Pointer"}]},
      {"name": "Fountain", "children": [
        {"name": "Water", "active": false},
        {"name": "Tap", "components": [{"class": "BoxCollider", "isTrigger": true},
                                       {"class": "asdasdasd", "waterfall": "Fountain/Water"}]}]},
      {"name": "Speaker", "components": [{"class": "SoundSource", "clip": "hum", "loop": true}, {"class": "s"}]},
      {"name": "Sign", "components": [{"class": "shift", "t": "Sign/Panel"}],
       "children": [{"name": "Panel", "visual": {"shape": "box"},
                     "components": [{"class": "Renderer", "material": "depotSign"}]}]},
      {"name": "Walker", "components": [{"class": "CharacterController"}, {"class": "attack"}]},
      {"name": "Eye", "components": [{"class": "test"}, {"class": "VehiclesAttack"}, {"class": "checkmovefunction"}]}
    ]})");
}

// Adds nothing to the shared fixture, which supplies problems() and expectEachReportedOnce().
class AllyPropsCheck : public test::ContentCheckScene {};

TEST_F(AllyPropsCheck, ACompleteSquareIsClean) {
    const std::vector<std::string> found = problems(square());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST_F(AllyPropsCheck, EachMissingPieceIsReportedOnceWithItsPlaceAndFix) {
    // Every expected message starts with this prefix. The object follows with its full path when
    // it is nested, as in Fountain/Tap.
    const std::string scene = "scenes/level2.json: object ";
    // Each entry holds a label, the edit that breaks the scene and the expected message. Erasing
    // by key drops one field and keeps the component; erasing by index drops the whole component
    // and moves later ones down. A missing field is reported as class and field, while a component
    // missing from the prop's own object is reported on the class alone, as with the speaker's
    // SoundSource.
    const std::vector<Fault> faults = {
        {"the pointer's target", [](json& s) { objectNamed(s, "Pointer")["components"][0].erase("arrowTarget"); },
         scene + "\"Pointer\", TargetPod.arrowTarget: no arrowTarget (what the pointer points at) (fix: set "
                 "\"arrowTarget\" to the path of that object)"},
        {"where the prop drifts", [](json& s) { objectNamed(s, "Boat")["components"][0].erase("Target"); },
         scene + "\"Boat\", enem.Target: no Target (where the prop drifts to) (fix: set \"Target\" to the path of "
                 "that object)"},
        {"the collider a tap reaches",
         [](json& s) { objectNamed(s, "Fountain")["children"][1]["components"].erase(0); },
         scene + "\"Fountain/Tap\", asdasdasd: no collider on its object: a tap can never reach it (fix: add a "
                 "collider (a trigger will do) to Fountain/Tap)"},
        {"what the tap switches on",
         [](json& s) { objectNamed(s, "Fountain")["children"][1]["components"][1].erase("waterfall"); },
         scene + "\"Fountain/Tap\", asdasdasd.waterfall: no waterfall (what a tap switches on) (fix: set "
                 "\"waterfall\" to the path of that object)"},
        {"the speaker's sound source", [](json& s) { objectNamed(s, "Speaker")["components"].erase(0); },
         scene + "\"Speaker\", s: no SoundSource on its object: nothing to play (fix: add a SoundSource with a "
                 "clip to Speaker)"},
        {"the speaker's clip", [](json& s) { objectNamed(s, "Speaker")["components"][0].erase("clip"); },
         scene + "\"Speaker\", s: its SoundSource has no clip (fix: give the SoundSource of Speaker a clip)"},
        {"a renderer to copy from", [](json& s) { objectNamed(s, "Sign")["children"][0]["components"].clear(); },
         scene + "\"Sign\", shift.t: Sign/Panel has no Renderer (the materials to copy) (fix: add a Renderer to "
                 "Sign/Panel)"},
        {"the controller that feels touches", [](json& s) { objectNamed(s, "Walker")["components"].erase(0); },
         scene + "\"Walker\", attack: no CharacterController on its object: nothing it touches is ever reported "
                 "(fix: add a CharacterController to Walker or put attack on the object that has one)"},
    };
    // The edits work on a scene parsed for this call, so they cannot leak into the test of the
    // complete square.
    expectEachReportedOnce(square(), faults);
}

}  // namespace
}  // namespace hc
