// The README against what it describes: its frame order is the list at the
// top of platform/core/World.h, item by item.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Numbered items from `lines`, each item's wrapped lines joined, backticks and
// runs of spaces removed. `prefix` is what starts every line ("// " or "").
std::vector<std::string> numberedItems(const std::string& text, const std::string& prefix) {
    std::vector<std::string> items;
    std::istringstream in(text);
    std::string line;
    const std::regex number(R"(^\s*(\d+)\.\s+(.*)$)");
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) break;
        std::string body = line.substr(prefix.size());
        if (body.find_first_not_of(' ') == std::string::npos) break;
        std::smatch m;
        if (std::regex_match(body, m, number)) items.push_back(m[2]);
        else if (!items.empty())
            items.back() += " " + body;
        else
            break;
    }
    for (std::string& item : items) {
        item = std::regex_replace(item, std::regex("`"), "");
        item = std::regex_replace(item, std::regex(R"(\s+)"), " ");
        while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    return items;
}

TEST(Readme, FrameOrderIsTheOneWorldHHeadsWith) {
    const std::string header = readFile(HEROCITY_TEST_DIR "/../platform/core/World.h");
    const std::string readme = readFile(HEROCITY_TEST_DIR "/../README.md");
    const auto inHeader = header.find("// ORDER OF ONE FRAME");
    const auto inReadme = readme.find("### The order of one frame\n\n");
    ASSERT_NE(inHeader, std::string::npos);
    ASSERT_NE(inReadme, std::string::npos);
    const std::vector<std::string> fromHeader = numberedItems(header.substr(header.find('\n', inHeader) + 1), "//");
    const std::vector<std::string> fromReadme = numberedItems(
        readme.substr(inReadme + std::string("### The order of one frame\n\n").size()), "");
    ASSERT_GE(fromHeader.size(), 5u);
    EXPECT_EQ(fromReadme, fromHeader) << "README.md's frame order differs from platform/core/World.h's";
}

}  // namespace
