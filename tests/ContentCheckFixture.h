#pragma once
// A content directory of its own for `herocity check` tests: the game's
// templates, animators and catalogue, every catalogued scene empty, and one
// scene (scenes/level2.json) written by the test; `problems` checks it and
// returns the problem lines about that scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "platform/core/SceneCatalogue.h"

namespace hc::test {

class ContentCheckScene : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        namespace fs = std::filesystem;
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        dir = fs::temp_directory_path() / ("herocity-check-" + std::string(unit.current_test_info()->test_suite_name()) +
                                           "-" + std::to_string(unit.random_seed()) + "-" +
                                           unit.current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        const fs::path content(HEROCITY_CONTENT_DIR);
        fs::copy(content / "templates", dir / "templates");
        fs::copy(content / "animators", dir / "animators");
        fs::copy_file(content / SceneCatalogue::kFile, dir / SceneCatalogue::kFile);
        std::vector<ContentError> errors;
        const SceneCatalogue catalogue = SceneCatalogue::load(HEROCITY_CONTENT_DIR, errors);
        for (const SceneEntry& e : catalogue.entries()) write(e.file, nlohmann::json::parse(R"({"objects": []})"));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write(const std::string& file, const nlohmann::json& j) const { std::ofstream(dir / file) << j.dump(1); }

    // The problems `herocity check` finds in `scene`, written as scenes/level2.json.
    std::vector<std::string> problems(const nlohmann::json& scene) {
        write("scenes/level2.json", scene);
        std::vector<std::string> found;
        for (const std::string& p : ContentCheck(dir, "content").problems())
            if (p.rfind("scenes/level2.json", 0) == 0) found.push_back(p);
        return found;
    }

    // One fault put into a complete scene, and the one problem line it must give.
    struct Fault {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        std::string expected;  // the whole problem line
    };
    // Each fault, put alone into a copy of `complete`, is reported exactly once as expected.
    void expectEachReportedOnce(const nlohmann::json& complete, const std::vector<Fault>& faults) {
        for (const Fault& f : faults) {
            nlohmann::json s = complete;
            f.breakIt(s);
            const std::vector<std::string> found = problems(s);
            ASSERT_EQ(found.size(), 1u) << f.what << (found.empty() ? "" : ": " + found.front());
            EXPECT_EQ(found.front(), f.expected) << f.what;
        }
    }
};

}  // namespace hc::test
