// `herocity check` on a mission scene: a level director that lacks a reference,
// a component its opening drives, a sound, the minimap layout or a neighbour
// component is reported once, with the scene file, the object, the field and a fix;
// a complete director is not reported at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/check/ContentCheck.h"
#include "tests/ContentCheckFixture.h"

namespace hc::test {
namespace {

using nlohmann::json;

// Scene index 4 (level2) plays lvlstart002: two ships on charterscript2, an
// animated alien, two clip-animated citizens, the dust and the fireball.
json shipsScene() {
    // The scene the director tests start from, so each reference, component and sound that
    // lvlstart002 uses has to stay in it; dropping one would make the complete scene report a
    // problem as well. Ship1 carries a SoundSource and Ship2 does not, yet the scene counts as
    // complete: the sound source is asked for on enemy1 alone. The minimap comes in through an
    // include, so the two player references of its controller are filled by an override on the
    // path MapCanvas.
    return json::parse(R"({"objects": [
      {"name": "MainCamera", "tag": "MainCamera", "components": [
        {"class": "TimeController", "enabled": false},
        {"class": "EnemySpawner", "enabled": false},
        {"class": "lvlStart", "hero": "Hero", "buttons": "Buttons", "joyssticks": "Joysticks", "MD": "MD",
         "timebg": "TimeBG", "target": "Target", "lifebg": "LifeBG", "pause": "Pause", "map": "Minimap",
         "enemy1": "Ship1", "enemy2": "Ship2", "enemy3": "Alien", "citizen": "Citizen", "citizen2": "Citizen2",
         "dust": "Dust", "flameBallKY": "Fireball", "shipsound": "ship", "flamesound": "flame", "hitsound": "hit"}]},
      {"name": "Hero"}, {"name": "Buttons"}, {"name": "Joysticks"}, {"name": "MD"},
      {"name": "TimeBG"}, {"name": "Target"}, {"name": "LifeBG"}, {"name": "Pause"},
      {"include": "Minimap",
       "overrides": [{"path": "MapCanvas", "class": "MapCanvasController", "playerTransform": "Hero", "player": "Hero"}]},
      {"name": "Ship1", "components": [{"class": "charterscript2", "pathsGiven": "Route"}, {"class": "SoundSource"}], "children": [{"name": "Hull"}]},
      {"name": "Ship2", "components": [{"class": "charterscript2", "pathsGiven": "Route"}], "children": [{"name": "Hull"}]},
      {"name": "Alien", "components": [{"class": "Animator"}]},
      {"name": "Citizen", "components": [{"class": "ClipPlayer"}]},
      {"name": "Citizen2", "components": [{"class": "ClipPlayer"}]},
      {"name": "Dust"},
      {"name": "Fireball", "components": [{"class": "CharterScript", "pathsGiven": "Route"}]},
      {"name": "Route", "children": [{"name": "A"}, {"name": "B", "position": [0, 0, 10]}]}
    ]})");
}

// Takes the first component of class cls out of an object, to make one fault in an otherwise
// complete scene. When no component has that class the list stays as it was and nothing is raised,
// so a misspelt name would show up only as an expected report that never comes.
void removeComponent(json& o, const std::string& cls) {
    // On a json that is not const, operator[] adds a missing key with a null value. A null has no
    // elements, so the loop then does nothing.
    json& list = o["components"];
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)["class"] == cls) {
            // Erasing invalidates the iterator, so the function returns at once instead of
            // stepping on with ++it. A second component of the same class would stay.
            list.erase(it);
            return;
        }
}

// Adds nothing to ContentCheckScene; it only gives these tests a suite name of their own.
class MissionDirectorCheck : public ContentCheckScene {};

// The baseline for the faults below: since the untouched scene reports nothing, a report there
// must come from the edit and not from the scene.
TEST_F(MissionDirectorCheck, ACompleteDirectorIsClean) {
    const std::vector<std::string> found = allProblems(shipsScene());
    // The streamed part of a gtest assertion is evaluated only when the assertion fails, so
    // front() is reached only when the list has an element.
    EXPECT_TRUE(found.empty()) << found.front();
}

// Each fault pairs a label and an edit of the scene with the whole message expected, fix included.
// Rewording a message in the check therefore means changing it here too.
TEST_F(MissionDirectorCheck, EachMissingPieceIsReportedOnceWithItsPlaceAndFix) {
    // Ends in a dot because a field name follows it. The faults about a neighbour component or the
    // tag belong to no field, so they spell out their own beginning with "lvlStart:" instead.
    const std::string where = "scenes/level2.json: object \"MainCamera\", lvlStart.";
    const std::vector<Fault> faults = {
        {"an actor the opening stages",
         [](json& s) { componentOf(objectNamed(s, "MainCamera"), "lvlStart").erase("enemy3"); },
         where + "enemy3: no enemy3 (an actor lvlstart002 stages) (fix: set \"enemy3\" to the path of that object)"},
        {"an actor's clip player", [](json& s) { removeComponent(objectNamed(s, "Citizen"), "ClipPlayer"); },
         where + "citizen: citizen (Citizen) lacks a clip player, which lvlstart002 uses (fix: give Citizen a clip "
                 "player)"},
        {"a ship's walker", [](json& s) { removeComponent(objectNamed(s, "Ship2"), "charterscript2"); },
         where + "enemy2: enemy2 (Ship2) lacks a charterscript2 walker, which lvlstart002 uses (fix: give Ship2 a "
                 "charterscript2 walker)"},
        {"the sound source a sound is played on",
         [](json& s) { removeComponent(objectNamed(s, "Ship1"), "SoundSource"); },
         where + "enemy1: enemy1 (Ship1) lacks a SoundSource, which lvlstart002 uses (fix: give Ship1 a SoundSource)"},
        {"a sound clip", [](json& s) { componentOf(objectNamed(s, "MainCamera"), "lvlStart").erase("shipsound"); },
         where + "shipsound: no shipsound clip, which lvlstart002 plays (fix: set \"shipsound\" to a sound clip name)"},
        {"the mission card", [](json& s) { componentOf(objectNamed(s, "MainCamera"), "lvlStart").erase("MD"); },
         where + "MD: no MD (the mission card the opening shows and the play button hides) (fix: set \"MD\" to the "
                 "path of that object)"},
        {"the minimap controller",
         [](json& s) {
             // The included minimap has no component list in this json that could be edited, so
             // the director is pointed at a second minimap written out in place.
             componentOf(objectNamed(s, "MainCamera"), "lvlStart")["map"] = "Map";
             // Images, Inner with its Group and Frame, and the Arrow are all there; only the
             // MapCanvasController on the first child is left out, so that it is the one thing to
             // report.
             s["objects"].push_back(json::parse(R"({"name": "Map", "children": [
                {"name": "Canvas", "components": [{"class": "Image"}], "children": [
                  {"name": "Inner", "components": [{"class": "Image"}], "children": [{"name": "Group"}, {"name": "Frame", "components": [{"class": "Image"}]}]},
                  {"name": "Arrow", "components": [{"class": "Image"}]}]}]})"));
         },
         where + "map: Map/Canvas (the minimap's first child) has no MapCanvasController (fix: add the "
                 "MapCanvasController component to Map/Canvas)"},
        {"the spawner beside the director",
         [](json& s) { removeComponent(objectNamed(s, "MainCamera"), "EnemySpawner"); },
         "scenes/level2.json: object \"MainCamera\", lvlStart: no EnemySpawner beside the lvlStart in a story-1 "
         "mission (the enemy waves the play button starts) (fix: add the EnemySpawner component to MainCamera)"},
        {"the timer beside the director",
         [](json& s) { removeComponent(objectNamed(s, "MainCamera"), "TimeController"); },
         "scenes/level2.json: object \"MainCamera\", lvlStart: no TimeController beside the lvlStart (the level timer "
         "the play button starts) (fix: add the TimeController component to MainCamera)"},
        {"the main camera tag", [](json& s) { objectNamed(s, "MainCamera")["tag"] = "Untagged"; },
         "scenes/level2.json: object \"MainCamera\", lvlStart: the director's object is tagged \"Untagged\" (fix: tag "
         "MainCamera \"MainCamera\" (the director sits on the main camera))"},
    };
    expectEachReportedOnce(shipsScene(), faults, CheckScope::TheWholeDirectory);
}

// Guards against one report per use: a check that walks the actions of the opening meets the
// missing enemy1 several times but must name it once.
TEST_F(MissionDirectorCheck, AnActorUsedInSeveralStepsIsReportedOnce) {
    json scene = shipsScene();
    componentOf(objectNamed(scene, "MainCamera"), "lvlStart").erase("enemy1");  // six actions in lvlstart002
    const std::vector<std::string> found = allProblems(scene);
    // ASSERT rather than EXPECT, since the next line calls front() and must not run on an empty
    // list.
    ASSERT_EQ(found.size(), 1u);
    // A fragment is enough here; the full wording of a missing actor is compared above with
    // enemy3.
    EXPECT_NE(found.front().find("lvlStart.enemy1: no enemy1"), std::string::npos) << found.front();
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// The test scenes of every opening hold what their director needs: the check finds
// nothing to report in any of them.
TEST(MissionTestScenes, EveryOpeningSceneIsComplete) {
    // problems() is called on a temporary ContentCheck that is gone after this statement; found is
    // a vector of its own, so its strings outlive the check.
    const std::vector<std::string> found = ContentCheck(
                                               std::filesystem::path(HEROCITY_TEST_DIR) / "content" / "missions",
                                               "tests/content/missions")
                                               .problems();
    EXPECT_TRUE(found.empty()) << found.front();
}

}  // namespace
}  // namespace hc::test
