#pragma once
// A temporary copy of the game's content for `herocity check` tests: its templates, animators and
// scene catalogue, with every catalogued scene empty. A test writes the one scene it is about and
// reads what the check says.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hc::test {

// A scene broken one way, and the one problem line the check must report for it.
struct BrokenScene {
    const char* what;                               // the piece taken away, named in a failure
    std::function<void(nlohmann::json&)> breakIt;  // takes it away from a copy of the scene
    std::string expected;                           // the whole problem line
};

// Which problems a check is judged by: those naming the replaced scene, or all in the copy.
enum class CheckScope { TheScene, TheWholeCopy };

class ContentCheckFixture : public ::testing::Test {
protected:
    static constexpr const char* kScene = "scenes/level2.json";  // the scene most checks replace

    std::filesystem::path dir;  // the copy; removed after each test

    void SetUp() override;
    void TearDown() override;

    // Writes `j` as `file`, a path relative to the copy.
    void write(const std::string& file, const nlohmann::json& j) const;
    // Writes `scene` as `file` and returns the check's problems that name that file.
    [[nodiscard]] std::vector<std::string> problems(const nlohmann::json& scene, const std::string& file = kScene);
    // Writes `scene` as `file` and returns every problem the check finds in the whole copy.
    [[nodiscard]] std::vector<std::string> allProblems(const nlohmann::json& scene, const std::string& file = kScene);
    // For each case breaks a fresh copy of `scene` (written as kScene) and expects the check to
    // report exactly the case's line within `scope`.
    void expectEachReportedOnce(const nlohmann::json& scene, const std::vector<BrokenScene>& cases,
                                CheckScope scope = CheckScope::TheScene);
};

// The top-level object of `scene` named `name`; throws when there is none.
nlohmann::json& objectNamed(nlohmann::json& scene, const std::string& name);
// The first component of class `cls` on the object `o`; throws when there is none.
nlohmann::json& componentOf(nlohmann::json& o, const std::string& cls);

}  // namespace hc::test
