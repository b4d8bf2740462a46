// `herocity check` on the templates a scene copies in while it runs (rounds,
// explosions, spawned enemies): each is checked as a copy in the scene that
// spawns it, a copy's own spawns too, and its faults name the template's file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc::test {
namespace {

using nlohmann::json;

constexpr const char* kBattle = "scenes/aircombat1.json";
constexpr const char* kBattle2 = "scenes/aircombat2.json";

// A round (no hit counter unless `counted`) that leaves `leaves` where it hits.
json round(const std::string& name, bool counted, const std::string& leaves = "") {
    json components = json::array();
    if (counted) components.push_back({{"class", "TargetHitCounter"}});
    components.push_back({{"class", "Projectile"}, {"Explosion", leaves}});
    return {{"objects", {{{"name", name}, {"components", components}}}}};
}

// A scene whose one target leaves `effect` when it dies; in a battle, the player's aircraft flies there.
json sceneSpawning(const std::string& effect, bool battle = true) {
    json scene = {
        {"objects", {{{"name", "Target"}, {"components", {{{"class", "DamageManager"}, {"Effect", effect}}}}}}}};
    if (battle) scene["objects"].push_back({{"name", "Player"}, {"components", {{{"class", "PlayerController"}}}}});
    return scene;
}

std::string uncounted(const std::string& name) {
    return "templates/" + name + ".json: object \"" + name +
           "\", Projectile: no TargetHitCounter beside the Projectile in an air battle (a hit on a ground target is "
           "counted before the round's damage) (fix: add the TargetHitCounter component to " +
           name + ")";
}

class SpawnedTemplateCheck : public ContentCheckScene {
protected:
    // The problems about the test's own templates (those named Test...).
    std::vector<std::string> templateProblems(const json& scene, const std::string& file) {
        std::vector<std::string> out;
        for (std::string& p : allProblems(scene, file))
            if (p.rfind("templates/Test", 0) == 0) out.push_back(std::move(p));
        return out;
    }
};

TEST_F(SpawnedTemplateCheck, ASpawnedTemplatesFaultsNameItsFileThroughEveryLevelOfSpawning) {
    write("templates/TestCounted.json", round("TestCounted", true, "TestRound"));
    write("templates/TestRound.json", round("TestRound", false, "TestShrapnel"));
    write("templates/TestShrapnel.json", round("TestShrapnel", false));
    write("templates/TestLoose.json", round("TestLoose", false));  // spawned by nothing: its faults cannot show
    const std::vector<std::string> found = templateProblems(sceneSpawning("TestCounted"), kBattle);
    EXPECT_EQ(found, (std::vector<std::string>{uncounted("TestRound"), uncounted("TestShrapnel")}));
}

TEST_F(SpawnedTemplateCheck, ATemplateIsJudgedByTheScenesThatSpawnIt) {
    write("templates/TestRound.json", round("TestRound", false));
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, json>> scenes;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a street mission has no ground targets to count", {{kScene, sceneSpawning("TestRound", false)}}, {}},
        {"two battles spawning it hear of it once",
         {{kBattle, sceneSpawning("TestRound")}, {kBattle2, sceneSpawning("TestRound")}},
         {uncounted("TestRound")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t i = 1; i < c.scenes.size(); ++i) write(c.scenes[i].first, c.scenes[i].second);
        EXPECT_EQ(templateProblems(c.scenes.front().second, c.scenes.front().first), c.expected);
    }
}

// Copies that would outgrow one load's object budget are not made: the scene
// says which template it stopped at, and the check ends instead of running
// out of memory.
TEST_F(SpawnedTemplateCheck, SpawnsBeyondTheObjectBudgetAreSaidNotMade) {
    json leaf = {{"objects", {{{"name", "TestLeaf"}, {"children", json::array()}}}}};
    for (int i = 0; i < 999; ++i) leaf["objects"][0]["children"].push_back({{"name", "Twig"}});
    write("templates/TestLeaf.json", leaf);  // 1000 objects
    for (const char* half : {"TestHalfA", "TestHalfB"}) {
        json t = {{"objects", {{{"name", half}, {"children", json::array()}}}}};
        for (int i = 0; i < 60; ++i) t["objects"][0]["children"].push_back({{"include", "TestLeaf"}});
        write(std::string("templates/") + half + ".json", t);  // 60 001 objects: one fits, two do not
    }
    json scene = {{"objects",
                   {{{"name", "Target"},
                     {"components",
                      {{{"class", "DamageManager"}, {"Effect", "TestHalfA"}},
                       {{"class", "DamageManager"}, {"Effect", "TestHalfB"}}}}}}}};
    const std::vector<std::string> found = problems(scene);
    ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
    EXPECT_EQ(found.front(),
              "scenes/level2.json: the scene and the templates it spawns hold more than 100000 objects together, so "
              "\"TestHalfA\" and the templates spawned after it were not checked (fix: spawn smaller templates (a "
              "scene and its spawns hold a few hundred objects))");
}

}  // namespace
}  // namespace hc::test
