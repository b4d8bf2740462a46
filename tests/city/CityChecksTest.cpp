// What `herocity check` reports about city components wired wrongly in a scene.
#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/TemplateLibrary.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Loads `objects` as a scene file would be read (not run) and returns every
// problem the loader and the classes' own checks find, as `herocity check` prints them.
std::vector<std::string> problemsOf(World& world, const std::string& objects) {
    // Built afresh for each call but filed in the caller's world, so several cases can share one
    // world and its templates.
    Scene scene(&world, "street", 3, false);
    ContentLoader loader(&world.templates());
    std::vector<std::string> found;
    // The text is wrapped in an objects array, so one case may list several top-level objects
    // separated by commas, or includes instead of plain objects. What the loader finds goes into
    // the result before anything the class checks find.
    for (const ContentError& e : loader.loadText(scene, R"({"objects": [)" + objects + "]}", "scenes/street.json"))
        found.push_back(e.toString());
    // Walks objects and, within each, its components, so the problems come out in that order; the
    // template test below relies on it when it looks at the first and second line.
    for (const SceneObject* o : scene.allObjects())
        for (const auto& c : o->components())
            if (c->classInfo().check) {
                std::vector<ContentError> errors;
                c->classInfo().check(*c, errors);
                for (ContentError& e : errors) {
                    // The check gets only the component and fills in the rest of the error. The
                    // file is added here, since the tests demand that a line begins with it.
                    e.file = "scenes/street.json";
                    found.push_back(e.toString());
                }
            }
    // The world lives on for the next case, so the scene is torn down here; the result holds only
    // strings and keeps no pointer into it.
    scene.tearDown();
    return found;
}

// Runs each faulty snippet through problemsOf and compares in two ways: the number of lines must
// match, and each fragment must turn up in some line. The first catches surplus reports, the
// second missing or misworded ones.
TEST(CityChecks, EveryMiswiredCityComponentIsReportedWithItsPlaceAndFix) {
    World world{WorldOptions{}};  // the game's templates
    struct Case {
        const char* what;
        std::string objects;
        // One fragment for each problem, in no particular order. A new case needs as many entries
        // as lines it provokes, because the two counts are compared.
        std::vector<std::string> expected;  // each problem line, by fragments that must all be in it
    };
    // In the traffic case Taxi sets blast and lacks only the drive (1 line), Van lacks both (2)
    // and Door lacks a drive on itself and above (1), which makes four lines. In the route case
    // the name "Route" does resolve, so the complaint is about its missing waypoints and not about
    // a missing reference.
    const Case cases[] = {
        {"a walker without a route",
         R"({"name": "Walker", "components": [{"class": "CharterScript", "speed": 2}]})",
         {"\"Walker\", CharterScript.pathsGiven: no pathsGiven ("}},
        {"a route without waypoints, walked backwards too fast the wrong way",
         R"({"name": "Route"}, {"name": "Ship", "components": [{"class": "charterscript2", "speed": -1, "pathsGiven": "Route"}]})",
         {"charterscript2.pathsGiven: the route \"Route\" has no waypoints", "charterscript2.speed: speed -1"}},
        {"a citizen with nothing around it",
         R"({"name": "Citizen", "components": [{"class": "CitizensController"}]})",
         {"CitizensController.killmessage: no killmessage (", "no clip \"death\"", "no CharterScript"}},
        {"traffic without a drive or an explosion",
         R"({"name": "Taxi", "components": [{"class": "TrafficController", "blast": "TrafficBlast"}]},
            {"name": "Van", "components": [{"class": "TrafficController"}]},
            {"name": "Door", "components": [{"class": "trafficstop"}]})",
         {"\"Taxi\", TrafficController: the traffic car has no CharterScript",
          "\"Van\", TrafficController.blast: blast is not set",
          "\"Van\", TrafficController: the traffic car has no CharterScript",
          "\"Door\", trafficstop: no CharterScript on this object or above it"}},
        {"the hero's reward without its text or controller",
         R"({"name": "Hero", "components": [{"class": "stopthings"}]})",
         {"stopthings.cashincrement: no cashincrement (", "stopthings: no CharacterController"}},
        {"siren, parking and extras left unset",
         R"({"name": "Police", "components": [{"class": "PoliceSiren"}, {"class": "Detection"},
                                              {"class": "pizaboywalk"}, {"class": "pizzaboy1"}]})",
         {"PoliceSiren.player", "PoliceSiren.policeCar", "PoliceSiren.siren", "Detection.parkingRef",
          "Detection.parking:", "pizaboywalk.gamecontrols", "pizzaboy1.pizzaboyBox",
          "pizzaboy1.pizza:", "pizzaboy1.animationBaba"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> found = problemsOf(world, c.objects);
        // Only an EXPECT, so that after a wrong count the loop below still names the fragments
        // that were not found.
        EXPECT_EQ(found.size(), c.expected.size()) << testing::PrintToString(found);
        for (const std::string& fragment : c.expected) {
            bool seen = false;
            // The three conditions must hold in the same line: the fragment anywhere, the file at
            // position 0 and a fix somewhere. A fragment in one line and a fix in another do not
            // add up to a match.
            for (const std::string& line : found)
                seen |= line.find(fragment) != std::string::npos && line.find("scenes/street.json") == 0 &&
                        line.find("fix:") != std::string::npos;
            EXPECT_TRUE(seen) << "no problem line with \"" << fragment << "\" naming the file and a fix in "
                              << testing::PrintToString(found);
        }
    }
}

TEST(CityChecks, TheCityTemplatesIncludedAsTheyAreNeedOnlyTheirSceneReferences) {
    World world{WorldOptions{}};
    const std::vector<std::string> found = problemsOf(
        world, R"({"include": "CitizenOnRoute"}, {"include": "TrafficCarOnRoute"},
        {"include": "PoliceCar"}, {"include": "CityRoute"})");
    // Must stop the test on failure, because the next two statements index into the vector.
    ASSERT_EQ(found.size(), 2u) << testing::PrintToString(found);
    // The citizen is included first and the police car third, so the kill message is expected
    // ahead of the siren's player.
    EXPECT_NE(found[0].find("CitizensController.killmessage"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("PoliceSiren.player"), std::string::npos) << found[1];
}

}  // namespace
}  // namespace hc::test
