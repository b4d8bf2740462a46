// `herocity check` on materials: a material written where nothing is drawn, a
// material name the material file does not define, and a broken material file
// are each reported with their place and fix; the shipped enemy car of scene 6
// is clean, and loses the check's approval as soon as one part cannot show the
// damage material.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc {
namespace {

using nlohmann::json;
using test::componentOf;
using test::objectNamed;

class MaterialContentCheck : public test::ContentCheckScene {
protected:
    static json shippedScene(const std::string& file) {
        std::ifstream in(std::filesystem::path(HEROCITY_CONTENT_DIR) / file);
        return json::parse(in);
    }
};

TEST_F(MaterialContentCheck, RenderersAndMaterialNamesAreChecked) {
    const json clean = json::parse(R"({"objects": [
      {"name": "Sign", "visual": {"shape": "box"}, "components": [{"class": "Renderer", "material": "depotSign"}]}]})");
    const std::string sign = "scenes/level2.json: object \"Sign\", ";
    expectEachReportedOnce(
        clean,
        {
            {"the visual", [](json& s) { objectNamed(s, "Sign").erase("visual"); },
             sign +
                 "Renderer: Sign draws nothing (no visual), so its material shows nowhere (fix: give Sign a \"visual\" "
                 "or move the Renderer to the object drawn)"},
            {"the material's name",
             [](json& s) { componentOf(objectNamed(s, "Sign"), "Renderer")["material"] = "depotSgn"; },
             sign +
                 "Renderer.material: names the material \"depotSgn\", which materials.json does not define (fix: did "
                 "you mean \"depotSign\"? materials: burnt, depotSign, dummyFresh, dummyHit, enemyCarPaint, lifeFull, "
                 "lifeUsed (or add \"depotSgn\" to materials.json))"},
        });
}

TEST_F(MaterialContentCheck, ABrokenMaterialFileIsReported) {
    write("materials.json", json::parse(R"({"materials": {"ok": [0, 0, 0], "bad": [2, 0, 0]}})"));
    const std::vector<std::string> found = allProblems(json::parse(R"({"objects": []})"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(),
              "materials.json:/materials/bad: the colour of material \"bad\" is not 3 or 4 numbers from "
              "0 to 1 (fix: write it as [R, G, B] or [R, G, B, A])");
}

// Each bump writes the car's damage material on the next of five parts.
TEST_F(MaterialContentCheck, EveryPartOfTheEnemyCarShowsTheDamage) {
    const std::string file = "scenes/level4.json";
    json scene = shippedScene(file);
    EXPECT_EQ(problems(scene, file), std::vector<std::string>{});
    json& parts = objectNamed(scene, "Chase")["children"][1]["children"][0]["children"];
    parts[2].erase("components");
    parts[4].erase("visual");
    const std::string car = file + ": object \"Car\", CarController.theNewMaterial: the enemy car's part ";
    const std::vector<std::string> expected = {
        car +
            "Chase/ECar/Body/Part2 has no Renderer, so theNewMaterial written on it shows nowhere (fix: add a "
            "Renderer (with the part's own material) to Chase/ECar/Body/Part2)",
        car +
            "Chase/ECar/Body/Part4 draws nothing (no visual), so theNewMaterial written on it shows nowhere (fix: "
            "give Chase/ECar/Body/Part4 a \"visual\")",
        file +
            ": object \"Chase/ECar/Body/Part4\", Renderer: Chase/ECar/Body/Part4 draws nothing (no visual), so "
            "its material shows nowhere (fix: give Chase/ECar/Body/Part4 a \"visual\" or move the Renderer to the "
            "object drawn)"};
    EXPECT_EQ(problems(scene, file), expected);
}

}  // namespace
}  // namespace hc
