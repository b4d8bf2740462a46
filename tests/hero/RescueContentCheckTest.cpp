// `herocity check` on the rescue of the clip-animated hero: the hero meets the
// person to rescue and the drop-off by their names and colliders, so a person
// or drop-off that is misnamed, or lacks the collider the hero meets, is
// reported with its field and fix, as are a practice enemy the punches cannot
// reach or mark and a flight driver that cannot fly; the complete scene is clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Checks story scenes loaded from disk, each broken in one way per case, against the full text of
// the expected problems. The first test uses a small scene from the test directory, the other two
// the game's own story3.json, and all are checked under the path in kStory. Each test first relies
// on the unbroken scene being clean, then gives every case its own copy so that edits do not add
// up. The whole list is compared, or its length and single entry, so a fault that sets off a
// further report fails too.
class RescueContentCheck : public ContentCheckScene {
protected:
    // The path the scene is checked under, which opens each expected line; it must agree with the
    // prefix strings in the tests.
    static constexpr const char* kStory = "scenes/story3.json";

    // The flight fixture's scene: the hero at the flight height, the person and the drop-off.
    static json rescue() {
        // Read anew on each call, so no case sees another's edits. If the file cannot be opened,
        // the parse of the empty stream throws and the test fails there.
        std::ifstream in(fs::path(HEROCITY_TEST_DIR) / "content/hero/scenes/story3.json");
        return json::parse(in);
    }
    // Hides the base class's function of the same name and fixes the path, so a test passes just
    // the scene.
    std::vector<std::string> problems(const json& scene) { return ContentCheckScene::problems(scene, kStory); }
};

TEST_F(RescueContentCheck, APersonOrDropOffTheHeroCannotMeetIsReportedWithItsFix) {
    const std::vector<std::string> clean = problems(rescue());
    EXPECT_TRUE(clean.empty()) << clean.front();

    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        std::string expected;  // the whole problem line
    };
    // Stops after the component's name; each case appends the field, "person1" or "destination".
    const std::string at = "scenes/story3.json: object \"Superman\", supermanFlying.";
    // The two colliders have opposite needs: the person must be solid to be touched, the drop-off
    // a trigger to be entered. Setting isTrigger on the one and erasing it from the other breaks
    // each the opposite way, and both edits count on the collider being components[0].
    const std::vector<Case> cases = {
        {"a person named otherwise", [](json& s) { objectNamed(s, "person1")["name"] = "Victim"; },
         at + "person1: Victim is not named \"person1\", so touching it rescues nobody (fix: name the person to "
              "rescue \"person1\")"},
        {"a person the hero walks through",
         [](json& s) { objectNamed(s, "person1")["components"][0]["isTrigger"] = true; },
         at + "person1: person1 has no solid collider for the hero to touch (fix: give person1 a BoxCollider that "
              "is not a trigger)"},
        {"a drop-off named otherwise", [](json& s) { objectNamed(s, "destination")["name"] = "Pad"; },
         at + "destination: Pad is not named \"destination\", so entering it completes nothing (fix: name the "
              "drop-off \"destination\")"},
        {"a solid drop-off", [](json& s) { objectNamed(s, "destination")["components"][0].erase("isTrigger"); },
         at + "destination: destination has no trigger collider for the hero to enter (fix: give destination a "
              "BoxCollider with \"isTrigger\": true)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json s = rescue();
        c.breakIt(s);
        // The hero's references follow a renamed object.
        json& flight = objectNamed(s, "Superman")["components"][1];
        // If the old path stayed, it would name no object, and the case would no longer be about a
        // found object with the wrong name. In the two collider cases neither new name occurs, so
        // nothing changes here.
        for (json& o : s["objects"]) {
            if (o.value("name", "") == "Victim") flight["person1"] = "Victim";
            if (o.value("name", "") == "Pad") flight["destination"] = "Pad";
        }
        const std::vector<std::string> found = problems(s);
        // Must be an assertion that stops the test, since the next line reads front().
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? "nothing reported" : found.back());
        EXPECT_EQ(found.front(), c.expected);
    }
}

TEST_F(RescueContentCheck, APracticeEnemyThePunchesCannotReachOrMarkIsReported) {
    std::ifstream in(fs::path(HEROCITY_CONTENT_DIR) / "scenes/story3.json");
    const json shipped = json::parse(in);
    EXPECT_TRUE(problems(shipped).empty()) << problems(shipped).front();

    const std::string at = "scenes/story3.json: object \"Hero Player\", HeroAttackController.Enemy1: ";
    struct Case {
        const char* what;
        json enemy;  // what stands in for the practice enemy
        std::vector<std::string> expected;
    };
    // The first case keeps the template and overrides its tag, so collider, clips and body parts
    // are still there and the tag is the single problem. The second drops the template but keeps
    // the name and the right tag: Enemy1 still finds it, and the three missing things are reported
    // in this order, which the comparison depends on.
    const std::vector<Case> cases = {
        {"tagged otherwise",
         json::parse(R"({"include": "PracticeEnemy", "tag": "Untagged"})"),
         {at + "PracticeEnemy is tagged \"Untagged\": the reach rays find only \"Enemy\" (fix: tag PracticeEnemy "
               "\"Enemy\")"}},
        {"a bare figure",
         json::parse(R"({"name": "PracticeEnemy", "tag": "Enemy"})"),
         {at + "PracticeEnemy has no collider for the reach rays to hit (fix: give PracticeEnemy a BoxCollider)",
          at + "PracticeEnemy has no ClipPlayer (its \"hit\", \"idle\" and \"death\" clips) (fix: add a ClipPlayer to "
               "PracticeEnemy)",
          at + "PracticeEnemy needs three body parts with a Renderer as children 0, 1 and 2 (fix: give it the body "
               "parts the hits recolour, as the PracticeEnemy template does)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json s = shipped;
        // Replaces the whole object at its place in the list, so nothing the scene had set on the
        // practice enemy carries over into the case.
        for (json& o : s["objects"])
            if (o.value("include", "") == "PracticeEnemy") o = c.enemy;
        EXPECT_EQ(problems(s), c.expected);
    }
}

TEST_F(RescueContentCheck, AFlightDriverThatCannotFlyIsReported) {
    std::ifstream in(fs::path(HEROCITY_CONTENT_DIR) / "scenes/story3.json");
    const json shipped = json::parse(in);
    const std::string at = "scenes/story3.json: object \"Hero Player\", JoystickFlightDriver.";
    struct Case {
        const char* field;
        json value;
        std::string expected;
    };
    // One case for each way a field can be bad: null leaves the reference unset, the empty string
    // names nothing, and -3 is out of range, where 0 would still be accepted.
    const std::vector<Case> cases = {
        {"panel", nullptr,
         at + "panel: the flight driver has no on-screen flight stick, so it never flies (fix: set \"panel\" to the "
              "path of the flight stick's screen element)"},
        {"joystick", "",
         at + "joystick: the flight driver names no joystick (fix: set \"joystick\" to the flight stick's name "
              "(\"Fly_Joystick\"))"},
        {"sinkSpeed", -3, at + "sinkSpeed: sinkSpeed is below 0 (fix: set \"sinkSpeed\" to 0 or more)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        json s = shipped;
        // The driver is not in a plain component list: it is added by an override of the scene's
        // first object, the one whose path is "Hero Player". The loop finds it there by class and
        // overwrites the one field.
        bool found = false;
        for (json& o : s["objects"][0]["overrides"])
            if (o.value("path", "") == "Hero Player" && o.contains("components"))
                for (json& comp : o["components"])
                    if (comp["class"] == "JoystickFlightDriver") {
                        comp[c.field] = c.value;
                        found = true;
                    }
        // If the driver were moved elsewhere in the scene, no field would be changed; this says so
        // directly, where the comparison below would just show an empty list.
        ASSERT_TRUE(found);
        EXPECT_EQ(problems(s), std::vector<std::string>{c.expected});
    }
}

}  // namespace
}  // namespace hc::test
