// The include layering of DEVELOPERS.md ("Layering"), held against every
// source file: a folder includes only its own files and folders below it, and
// the shared flags (flow/flags/) include nothing of the game, so that every
// owner, in whichever folder, can derive from its flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom to top; a folder may include its own files and those of any folder before it.
const std::vector<std::string> kLayers = {"platform", "flow",     "props",     "city",     "minimap", "enemies",
                                          "hero",     "vehicles", "aircombat", "missions", "app"};
// Above every layer: they may include anything.
const std::vector<std::string> kTools = {"tests", "bench", "fuzz"};

std::optional<std::size_t> layerOf(const std::string& folder) {
    const auto it = std::find(kLayers.begin(), kLayers.end(), folder);
    if (it == kLayers.end()) return std::nullopt;
    return static_cast<std::size_t>(it - kLayers.begin());
}

bool isFlagHeader(const std::string& path) { return path.rfind("flow/flags/", 0) == 0; }

struct Include {
    std::string file;  // repository path of the including file
    int line = 0;
    std::string target;  // repository path included
};

// The repository-rooted includes ("folder/...") of one file.
std::vector<Include> includesOf(const fs::path& root, const fs::path& file) {
    std::vector<Include> found;
    std::ifstream in(file);
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (std::regex_search(text, m, include))
            found.push_back({fs::relative(file, root).generic_string(), line, m[1].str()});
    }
    return found;
}

// Why `inc` breaks the layering, or "" when it keeps it.
std::string violation(const Include& inc) {
    const std::string from = inc.file.substr(0, inc.file.find('/'));
    const std::string to = inc.target.substr(0, inc.target.find('/'));
    if (std::find(kTools.begin(), kTools.end(), from) != kTools.end()) return "";
    const auto fromLayer = layerOf(from);
    const auto toLayer = layerOf(to);
    if (!fromLayer) return "";  // a folder outside the layering (none today)
    if (!toLayer) {
        if (inc.target.find('/') == std::string::npos) return "";  // a file beside it, or a library header
        return "includes " + inc.target + ", which is in no layer; add its folder to the layering";
    }
    if (isFlagHeader(inc.file) && *toLayer != 0 && !isFlagHeader(inc.target))
        return "is a flag header and includes " + inc.target + "; a flag header includes platform/ only";
    if (*toLayer <= *fromLayer) return "";
    return "includes " + inc.target + ": " + from + "/ is below " + to + "/ in the layering";
}

std::vector<std::string> violationsUnder(const fs::path& root) {
    std::vector<std::string> found;
    for (const std::string& folder : kLayers) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp" && ext != ".inl") continue;
            for (const Include& inc : includesOf(root, entry.path())) {
                const std::string why = violation(inc);
                if (!why.empty()) found.push_back(inc.file + ":" + std::to_string(inc.line) + ": " + why);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Layering, NoSourceFileIncludesAFolderAboveItsOwn) {
    const std::vector<std::string> found = violationsUnder(HEROCITY_TEST_DIR "/..");
    std::string report;
    for (const std::string& v : found) report += v + "\n";
    EXPECT_TRUE(found.empty()) << "includes that climb up the layering (DEVELOPERS.md):\n" << report;
}

TEST(Layering, TellsEachWayOfClimbingUp) {
    struct Case {
        Include inc;
        std::string expected;  // "" when allowed; otherwise a piece of the reason
    };
    const std::vector<Case> cases = {
        {{"hero/HeroController.cpp", 1, "enemies/EnemyController.h"}, ""},
        {{"hero/HeroController.cpp", 1, "platform/core/World.h"}, ""},
        {{"enemies/EnemyController.cpp", 1, "hero/HeroController.h"}, "enemies/ is below hero/"},
        {{"enemies/EnemyController.cpp", 1, "flow/flags/HeroControllerFlags.h"}, ""},
        {{"platform/core/World.cpp", 1, "flow/flags/HeroControllerFlags.h"}, "platform/ is below flow/"},
        {{"platform/core/World.cpp", 1, "app/Cli.h"}, "platform/ is below app/"},
        {{"flow/flags/HeroControllerFlags.h", 1, "flow/GameDialogs.h"}, "a flag header includes platform/ only"},
        {{"flow/flags/HeroControllerFlags.h", 1, "platform/core/Value.h"}, ""},
        {{"flow/GameDialogs.cpp", 1, "missions/lvlStart.h"}, "flow/ is below missions/"},
        {{"minimap/MapMarker.cpp", 1, "gadgets/Thing.h"}, "in no layer"},
        {{"tests/HeroControllerTest.cpp", 1, "app/Cli.h"}, ""},
        {{"app/Cli.cpp", 1, "missions/lvlStart.h"}, ""},
    };
    for (const Case& c : cases) {
        const std::string why = violation(c.inc);
        if (c.expected.empty()) EXPECT_EQ(why, "") << c.inc.file << " -> " << c.inc.target;
        else
            EXPECT_NE(why.find(c.expected), std::string::npos) << c.inc.file << " -> " << c.inc.target << ": " << why;
    }
}

}  // namespace
