// The developer pages against the tree: every repository path README.md,
// DEVELOPERS.md and docs/*.md name in their prose exists, so a moved or
// renamed file cannot leave a page pointing at nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(HEROCITY_TEST_DIR).parent_path();

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The repository's top folders ("platform", "tests", ".ci", ...); build
// folders and git's own are not the repository's.
std::set<std::string> topFolders(const fs::path& root) {
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.rfind("build", 0) != 0 && name != ".git") folders.insert(name);
    }
    return folders;
}

bool pathChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' || c == '*' || c == '-';
}

// Whether `path` names something in the tree: a file or folder, a class by
// its stem ("app/ShowMe" for ShowMe.h and .cpp), or a pattern whose folder
// exists ("content/scenes/*.json").
bool exists(const fs::path& root, std::string path) {
    if (const auto star = path.find('*'); star != std::string::npos) path = path.substr(0, star);
    return fs::exists(root / path) || fs::exists(root / (path + ".h")) || fs::exists(root / (path + ".cpp"));
}

// "LINE: PATH" for each path in the markdown `text` that starts with one of
// `folders` and does not exist. Code blocks (fenced or indented) and
// commands in backticks (a span with a space, such as
// `herocity map --scene N --out docs/maps/sceneN.svg`) hold examples and
// placeholders, not references, and are not read.
std::vector<std::string> missingPaths(const std::string& text, const fs::path& root,
                                      const std::set<std::string>& folders) {
    std::vector<std::string> missing;
    std::istringstream lines(text);
    std::string line;
    bool fenced = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.rfind("```", 0) == 0) {
            fenced = !fenced;
            continue;
        }
        if (fenced || line.rfind("    ", 0) == 0) continue;
        std::vector<std::pair<std::size_t, std::size_t>> commands;
        for (std::size_t open = line.find('`'); open != std::string::npos;) {
            const std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos) break;
            if (line.substr(open, close - open).find(' ') != std::string::npos) commands.emplace_back(open, close);
            open = line.find('`', close + 1);
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0 && pathChar(line[i - 1])) continue;
            const std::size_t slash = line.find('/', i);
            if (slash == std::string::npos || !folders.count(line.substr(i, slash - i))) continue;
            std::size_t end = slash;
            while (end < line.size() && pathChar(line[end])) ++end;
            std::string path = line.substr(i, end - i);
            while (!path.empty() && path.back() == '.') path.pop_back();  // a sentence's full stop
            const bool inCommand = std::any_of(commands.begin(), commands.end(),
                                               [&](const auto& c) { return c.first < i && i < c.second; });
            if (!inCommand && !exists(root, path)) missing.push_back(std::to_string(number) + ": " + path);
            i = end;
        }
    }
    return missing;
}

TEST(DocsPaths, AStaleReferenceIsFoundAndExamplesAreNot) {
    const std::string page =
        "The keys live in `app/window/ButtonKeys` and the hand-over in `app/ShowMe`;\n"
        "scenes are `content/scenes/*.json`, checked by tests/flow/SceneTraitsTest.cpp.\n"
        "A moved test: (tests/VehicleBotTest.cpp), and `tests/NoSuch/`.\n"
        "Draw one with `herocity map --scene N --out docs/maps/sceneN.svg`.\n"
        "```cpp\n"
        "// hero/Example.h\n"
        "```\n"
        "    build/herocity script tests/scenarios/mine.hcs\n"
        "not a path: herotests/x, a/tests/b\n";
    const std::vector<std::string> expected = {"3: tests/VehicleBotTest.cpp", "3: tests/NoSuch/"};
    EXPECT_EQ(missingPaths(page, kRoot, topFolders(kRoot)), expected);
}

TEST(DocsPaths, EveryPathThePagesNameExists) {
    std::vector<fs::path> pages = {kRoot / "README.md", kRoot / "DEVELOPERS.md"};
    for (const auto& entry : fs::directory_iterator(kRoot / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    const std::set<std::string> folders = topFolders(kRoot);
    ASSERT_TRUE(folders.count("platform") && folders.count("docs")) << kRoot;
    for (const fs::path& page : pages) {
        const std::string text = readFile(page);
        ASSERT_FALSE(text.empty()) << page;
        const std::string name = fs::relative(page, kRoot).string();
        for (const std::string& where : missingPaths(text, kRoot, folders))
            ADD_FAILURE() << name << ":" << where << " names a path that does not exist (fix the page)";
    }
}

}  // namespace
