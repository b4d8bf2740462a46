/*
 * Gives each test a content directory of its own under the system's temporary folder and runs
 * ContentCheck on it. SetUp builds the directory, the test hands over a scene as JSON, and the
 * problem lines found are compared as whole text. The two functions at the end return references
 * into the scene's JSON, so a test can break one piece of a copy in place.
 */
#include "tests/ContentCheckFixture.h"

#include <fstream>
#include <stdexcept>

#include "app/check/ContentCheck.h"
#include "platform/core/SceneCatalogue.h"
#include "platform/ui/MaterialLibrary.h"

namespace hc::test {

namespace fs = std::filesystem;
using nlohmann::json;

void ContentCheckScene::SetUp() {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    dir = fs::temp_directory_path() /
          ("herocity-check-" + std::to_string(unit.random_seed()) + "-" + unit.current_test_info()->test_suite_name() +
           "-" + unit.current_test_info()->name());
    // A directory left by a run that never reached TearDown would make the copies below fail,
    // since they refuse to overwrite a file.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    const fs::path content(HEROCITY_CONTENT_DIR);
    fs::copy(content / "templates", dir / "templates");
    fs::copy(content / "animators", dir / "animators");
    fs::copy_file(content / SceneCatalogue::kFile, dir / SceneCatalogue::kFile);
    fs::copy_file(content / MaterialLibrary::kFile, dir / MaterialLibrary::kFile);
    std::vector<ContentError> errors;
    const SceneCatalogue catalogue = SceneCatalogue::load(HEROCITY_CONTENT_DIR, errors);
    // Gives each catalogue entry a file that parses.
    for (const SceneEntry& e : catalogue.entries()) write(e.file, json::parse(R"({"objects": []})"));
}

void ContentCheckScene::TearDown() { fs::remove_all(dir); }

void ContentCheckScene::write(const std::string& file, const json& j) const { std::ofstream(dir / file) << j.dump(1); }

std::vector<std::string> ContentCheckScene::problems(const json& scene, const std::string& file) {
    std::vector<std::string> found;
    // Only a line that starts with the file name counts; one that mentions it further on is
    // dropped.
    for (std::string& p : allProblems(scene, file))
        if (p.rfind(file, 0) == 0) found.push_back(std::move(p));
    return found;
}

std::vector<std::string> ContentCheckScene::allProblems(const json& scene, const std::string& file) {
    write(file, scene);
    return ContentCheck(dir, "content").problems();
}

void ContentCheckScene::expectEachReportedOnce(const json& complete, const std::vector<Fault>& faults,
                                               CheckScope scope) {
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        // A fresh copy for each fault, so that faults don't add up.
        json s = complete;
        f.breakIt(s);
        const std::vector<std::string> found = scope == CheckScope::TheScene ? problems(s) : allProblems(s);
        // A wrong count ends the whole loop here, leaving later faults untried.
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found.front());
        EXPECT_EQ(found.front(), f.expected);
    }
}

json& objectNamed(json& scene, const std::string& name) {
    // A missing "objects" reads as null, which loops zero times and ends in the throw.
    for (json& o : scene["objects"])
        if (o.value("name", "") == name) return o;
    throw std::runtime_error("no object " + name);
}

json& componentOf(json& o, const std::string& cls) {
    for (json& c : o["components"])
        if (c["class"] == cls) return c;
    throw std::runtime_error("no component " + cls);
}

}  // namespace hc::test
