// `herocity check` on a pause dialog: it carries "Show me", a button that
// resumes as Resume does and is labelled so; each way of losing it is reported
// once with the scene file, the dialog and the fix.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc::test {
namespace {

using nlohmann::json;

// The smallest scene the check accepts. Resume and ShowMe call the same operation and differ only
// in their label, so taking ShowMe away leaves a dialog that can still resume yet must be
// reported.
json pausedScene() {
    return json::parse(R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "components": [{"class": "GameDialogs", "paused": "Paused"}]},
      {"name": "Paused", "active": false, "children": [
        {"name": "Resume", "components": [
          {"class": "Button", "target": "MainCamera", "operation": "GameDialogs.Btn_Resume"},
          {"class": "Label", "text": "Resume"}]},
        {"name": "Panel", "children": [
          {"name": "ShowMe", "components": [
            {"class": "Button", "target": "MainCamera", "operation": "GameDialogs.Btn_Resume"},
            {"class": "Label", "text": "Show me"}]}]}]}
    ]})");
}

// Finds the button by position: Panel is the second child of Paused, and ShowMe the first child of
// Panel. Reordering the children in pausedScene() would break this. It returns a reference, so the
// edits below change the scene itself.
json& showMe(json& scene) { return objectNamed(scene, "Paused")["children"][1]["children"][0]; }

class PauseDialogCheck : public ContentCheckScene {};

TEST_F(PauseDialogCheck, APauseDialogWithShowMeIsClean) {
    const std::vector<std::string> found = problems(pausedScene());
    // The message is only evaluated when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST_F(PauseDialogCheck, EachWayOfLosingShowMeIsReportedOnceWithItsFix) {
    // Every report is placed at the object that carries GameDialogs, not at the dialog it refers
    // to; the dialog's path follows in the text.
    const std::string head = "scenes/level2.json: object \"MainCamera\", GameDialogs.paused: ";
    const std::string place = "Paused/Panel/ShowMe (the pause dialog's \"Show me\" button)";
    // The edits depend on the order in pausedScene(): erase(1) on the children of Paused removes
    // Panel with ShowMe inside it, while on ShowMe's components 0 is the Button and 1 the Label.
    // The label is compared by case too, so "Show Me" is reported although only one letter differs
    // from "Show me".
    expectEachReportedOnce(
        pausedScene(),
        {{"the button", [](json& s) { objectNamed(s, "Paused")["children"].erase(1); },
          head + "the pause dialog Paused has no \"Show me\" button (F1: the built-in player plays on from where the "
                 "mission stands) (fix: add a child \"ShowMe\" to Paused with a Button calling "
                 "\"GameDialogs.Btn_Resume\" and a Label \"Show me\", as the MissionCamera template's pause dialog "
                 "has)"},
         {"its Button", [](json& s) { showMe(s)["components"].erase(0); },
          head + place + " has no Button (fix: add a Button calling \"GameDialogs.Btn_Resume\" to Paused/Panel/ShowMe)"},
         {"the resume", [](json& s) { componentOf(showMe(s), "Button")["operation"] = "GameDialogs.Btn_Main"; },
          head + place +
              " calls \"GameDialogs.Btn_Main\", so it does not resume the game it hands over (fix: set the "
              "\"operation\" of its Button to \"GameDialogs.Btn_Resume\")"},
         {"its words", [](json& s) { componentOf(showMe(s), "Label")["text"] = "Show Me"; },
          head + place + " reads \"Show Me\" (fix: give Paused/Panel/ShowMe a Label with the text \"Show me\")"},
         {"its Label", [](json& s) { showMe(s)["components"].erase(1); },
          head + place + " has no Label (fix: give Paused/Panel/ShowMe a Label with the text \"Show me\")"}});
}

}  // namespace
}  // namespace hc::test
