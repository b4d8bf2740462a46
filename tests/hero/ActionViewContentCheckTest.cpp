// `herocity check` on the drawn camera's fight and flight views: a view that
// could never be taken or could never come is reported with its place and
// fix; the camera as the mission rig carries it is clean.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc {
namespace {

using nlohmann::json;
using test::componentOf;

// A camera under its follower that the check accepts as it stands. The order of Eye's components
// matters, because one fault below removes CameraPullIn by its index, 1.
json rig() {
    return json::parse(R"({"objects": [
      {"name": "Rig", "components": [{"class": "SmoothFollow"}], "children": [
        {"name": "Eye", "position": [0, -0.69, -3.5], "components": [
          {"class": "Camera"}, {"class": "CameraPullIn"}, {"class": "ActionView"}]}]}
    ]})");
}

// Reaches Eye by position, as the first child of the first object, and returns a reference so that
// the faults edit the scene in place.
json& eye(json& s) { return s["objects"][0]["children"][0]; }

class ActionViewContentCheck : public test::ContentCheckScene {};

TEST_F(ActionViewContentCheck, TheRigsCameraIsClean) {
    const std::vector<std::string> found = problems(rig());
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST_F(ActionViewContentCheck, AViewThatCouldNeverBeTakenOrComeIsReported) {
    // Ends without punctuation because the reports go on in two ways: ": " when the component as a
    // whole is at fault, ".fightReach: " and the like when one field is.
    const std::string at = "scenes/level2.json: object \"Rig/Eye\", ActionView";
    // Several faults sit right on the limit: a reach, cone or blend speed of exactly 0 must
    // already be refused, not only a negative one.
    const std::vector<Fault> faults = {
        {"the pull-in beside it", [](json& s) { eye(s)["components"].erase(1); },
         at + ": no CameraPullIn beside it (its views would never be taken) (fix: add {\"class\": "
              "\"CameraPullIn\"} to the same drawn camera)"},
        {"a reach of nothing", [](json& s) { componentOf(eye(s), "ActionView")["fightReach"] = 0; },
         at + ".fightReach: fightReach not above 0 (fix: set \"fightReach\" above 0 (m))"},
        {"a cone of nothing", [](json& s) { componentOf(eye(s), "ActionView")["fightCone"] = 0; },
         at + ".fightCone: fightCone outside 0..180 (fix: set \"fightCone\" above 0 and at most 180 (degrees))"},
        {"a flight view whole before it begins",
         [](json& s) {
             // Both ends are set because the rule is about the pair: with 6 and 6 the view would
             // have no distance to blend over, and equal is not above.
             componentOf(eye(s), "ActionView")["flightFrom"] = 6;
             componentOf(eye(s), "ActionView")["flightFull"] = 6;
         },
         at + ".flightFull: flightFull not above flightFrom (or flightFrom below 0) (fix: set \"flightFrom\" to 0 "
              "or more and \"flightFull\" above it (m))"},
        {"a pitch past straight down", [](json& s) { componentOf(eye(s), "ActionView")["flightPitch"] = 95; },
         at + ".flightPitch: flightPitch not between -90 and 90 (fix: set \"flightPitch\" between -90 and 90 "
              "(degrees, down is positive))"},
        {"views that never come", [](json& s) { componentOf(eye(s), "ActionView")["blendSpeed"] = 0; },
         at + ".blendSpeed: blendSpeed not above 0 (fix: set \"blendSpeed\" above 0 (per second))"},
    };
    // Each fault must give its one report and nothing more, so a single wrong field may not set
    // off the checks of the others.
    expectEachReportedOnce(rig(), faults);
}

}  // namespace
}  // namespace hc
