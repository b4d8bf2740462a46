#pragma once
// A content directory of its own for `herocity check` tests: the game's
// templates, animators, catalogue and materials, every catalogued scene empty, and one
// scene (scenes/level2.json unless said otherwise) written by the test;
// `problems` checks it and returns the problem lines about that scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hc::test {

// Which problems a check is judged by: those naming the written scene, or all in the directory.
enum class CheckScope { TheScene, TheWholeDirectory };

class ContentCheckScene : public ::testing::Test {
protected:
    static constexpr const char* kScene = "scenes/level2.json";  // the scene most checks write

    std::filesystem::path dir;  // the directory; removed after each test

    void SetUp() override;
    void TearDown() override;

    // Writes `j` as `file`, a path relative to the directory.
    void write(const std::string& file, const nlohmann::json& j) const;
    // Writes `scene` as `file` and returns the check's problem lines that name that file.
    [[nodiscard]] std::vector<std::string> problems(const nlohmann::json& scene, const std::string& file = kScene);
    // Writes `scene` as `file` and returns every problem line the check finds in the directory.
    [[nodiscard]] std::vector<std::string> allProblems(const nlohmann::json& scene, const std::string& file = kScene);

    // One fault put into a complete scene, and the one problem line it must give.
    struct Fault {
        const char* what;                              // the piece taken away, named in a failure
        std::function<void(nlohmann::json&)> breakIt;  // puts the fault into a copy of the scene
        std::string expected;                          // the whole problem line
    };
    // Each fault, put alone into a copy of `complete` (written as kScene), is
    // reported exactly once as expected within `scope`.
    void expectEachReportedOnce(const nlohmann::json& complete, const std::vector<Fault>& faults,
                                CheckScope scope = CheckScope::TheScene);
};

// The top-level object of `scene` named `name`; throws when there is none.
nlohmann::json& objectNamed(nlohmann::json& scene, const std::string& name);
// The first component of class `cls` on the object `o`; throws when there is none.
nlohmann::json& componentOf(nlohmann::json& o, const std::string& cls);

}  // namespace hc::test
