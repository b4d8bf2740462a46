// `herocity check` on a scene with the small props of the ally missions: each
// piece a prop needs and lacks (its target, a collider to tap, a sound to
// play, a renderer to copy from, a character controller to feel touches
// with) is reported once with the scene file, the object, the field and a
// fix; a complete scene is clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "platform/core/SceneCatalogue.h"

namespace hc {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A scene in which every prop has all it needs. The cases below remove pieces by index, so the
// order matters: the SoundSource must stay component 0 of Speaker, and Tap must stay child 1 of
// Fountain.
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
       "children": [{"name": "Panel", "components": [{"class": "Renderer", "material": "sign"}]}]},
      {"name": "Walker", "components": [{"class": "CharacterController"}, {"class": "attack"}]},
      {"name": "Eye", "components": [{"class": "test"}, {"class": "VehiclesAttack"}, {"class": "checkmovefunction"}]}
    ]})");
}

// Returns a reference into `scene`, so edits through it change the scene itself. Only top-level
// objects are searched; nested ones such as Tap are reached through their parent's "children".
json& object(json& scene, const std::string& name) {
    for (json& o : scene["objects"])
        if (o.value("name", "") == name) return o;
    // A misspelt name stops the test here instead of leaving the scene unbroken.
    throw std::runtime_error("no object " + name);
}

// Gives each test a throwaway content directory with the real templates, animators and scene
// catalogue but empty scenes, so that the scene under test is the one thing that varies.
class AllyPropsCheck : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture do not share a
        // directory.
        dir = fs::temp_directory_path() /
              ("herocity-props-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; the copies below would fail on files that
        // already exist.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        const fs::path content(HEROCITY_CONTENT_DIR);
        // Without the recursive option, only the files directly inside the folder are copied.
        fs::copy(content / "templates", dir / "templates");
        fs::copy(content / "animators", dir / "animators");
        fs::copy_file(content / SceneCatalogue::kFile, dir / SceneCatalogue::kFile);
        std::vector<ContentError> errors;
        const SceneCatalogue catalogue = SceneCatalogue::load(HEROCITY_CONTENT_DIR, errors);
        // Every scene the catalogue lists gets a file with no objects, which keeps the real
        // scenes' content out of the check.
        for (const SceneEntry& e : catalogue.entries()) write(e.file, json::parse(R"({"objects": []})"));
    }
    void TearDown() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // check reads it. The folder must already exist, as a stream does not create one.
    void write(const std::string& file, const json& j) const { std::ofstream(dir / file) << j.dump(1); }

    // Overwrites level2.json with `scene`, checks the whole directory and returns the problem
    // lines of that one file.
    std::vector<std::string> problems(const json& scene) {
        write("scenes/level2.json", scene);
        std::vector<std::string> found;
        // rfind with position 0 matches only at the start of the line, so problems of other files
        // are dropped.
        for (const std::string& p : ContentCheck(dir, "content").problems())
            if (p.rfind("scenes/level2.json", 0) == 0) found.push_back(p);
        return found;
    }
};

TEST_F(AllyPropsCheck, ACompleteSquareIsClean) {
    const std::vector<std::string> found = problems(square());
    // The message is evaluated only when the expectation fails, and then `found` has a first
    // element.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST_F(AllyPropsCheck, EachMissingPieceIsReportedOnceWithItsPlaceAndFix) {
    struct Case {
        const char* what;
        // Removes one piece from the complete scene passed to it.
        std::function<void(json&)> breakIt;
        std::string expected;  // the whole problem line
    };
    const std::string scene = "scenes/level2.json: object ";
    const std::vector<Case> cases = {
        {"the pointer's target", [](json& s) { object(s, "Pointer")["components"][0].erase("arrowTarget"); },
         scene + "\"Pointer\", TargetPod.arrowTarget: no arrowTarget (what the pointer points at) (fix: set "
                 "\"arrowTarget\" to the path of that object)"},
        {"where the prop drifts", [](json& s) { object(s, "Boat")["components"][0].erase("Target"); },
         scene + "\"Boat\", enem.Target: no Target (where the prop drifts to) (fix: set \"Target\" to the path of "
                 "that object)"},
        {"the collider a tap reaches",
         [](json& s) { object(s, "Fountain")["children"][1]["components"].erase(0); },
         scene + "\"Fountain/Tap\", asdasdasd: no collider on its object: a tap can never reach it (fix: add a "
                 "collider (a trigger will do) to Fountain/Tap)"},
        {"what the tap switches on",
         [](json& s) { object(s, "Fountain")["children"][1]["components"][1].erase("waterfall"); },
         scene + "\"Fountain/Tap\", asdasdasd.waterfall: no waterfall (what a tap switches on) (fix: set "
                 "\"waterfall\" to the path of that object)"},
        {"the speaker's sound source", [](json& s) { object(s, "Speaker")["components"].erase(0); },
         scene + "\"Speaker\", s: no SoundSource on its object: nothing to play (fix: add a SoundSource with a "
                 "clip to Speaker)"},
        {"the speaker's clip", [](json& s) { object(s, "Speaker")["components"][0].erase("clip"); },
         scene + "\"Speaker\", s: its SoundSource has no clip (fix: give the SoundSource of Speaker a clip)"},
        {"a renderer to copy from", [](json& s) { object(s, "Sign")["children"][0]["components"].clear(); },
         scene + "\"Sign\", shift.t: Sign/Panel has no Renderer (the materials to copy) (fix: add a Renderer to "
                 "Sign/Panel)"},
        {"the controller that feels touches", [](json& s) { object(s, "Walker")["components"].erase(0); },
         scene + "\"Walker\", attack: no CharacterController on its object: nothing it touches is ever reported "
                 "(fix: add a CharacterController to Walker or put attack on the object that has one)"},
    };
    // For the Walker case, erasing component 0 takes the CharacterController away and leaves
    // attack alone, so checkAttack adds the single expected line.
    for (const Case& c : cases) {
        // Built anew for each case; otherwise the damage would add up and the second case would
        // find two problems.
        json s = square();
        c.breakIt(s);
        const std::vector<std::string> found = problems(s);
        // Must be an ASSERT: it leaves the test when the count is wrong, before front() below
        // could run on an empty list. The message guards against the empty list itself.
        ASSERT_EQ(found.size(), 1u) << c.what << (found.empty() ? "" : ": " + found.front());
        EXPECT_EQ(found.front(), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace hc
