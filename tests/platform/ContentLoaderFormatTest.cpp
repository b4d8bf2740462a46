// The house style of content files: what `herocity check --format` writes,
// that writing it again changes nothing, and that a file it cannot read is
// never touched.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/check/ContentCheckFormat.h"

namespace hc::test {
namespace {

// Runs the content formatter on text in memory, on the game's own files and on a temporary folder,
// and checks the layout, that a second pass changes nothing, and what a rewrite reports. This
// helper folds the formatter's two outcomes into one string, either the formatted text or "ERROR:
// " with the reason, so that the tests can compare plain strings. The rewrite test works on files
// instead and reads them back from disk.
std::string formatted(const std::string& text) {
    std::string error;
    const auto out = ContentFormat::format(text, error);
    return out ? *out : "ERROR: " + error;
}

TEST(ContentFormatTest, HouseStyle) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    // Long enough to push its object over the line width, while the short `size` list beside it
    // still stays on one line.
    const std::string longText(110, 'x');
    const Case cases[] = {
        {"top level spread out, small values on one line",
         R"({"objects":[{"name":"a","position":[0,1,0]}],"comment":"c"})",
         "{\n  \"objects\": [\n    {\"name\": \"a\", \"position\": [0, 1, 0]}\n  ],\n  \"comment\": \"c\"\n}\n"},
        {"an object too wide for a line is spread, keys in their order, numbers kept as written",
         R"({"objects":[{"name":"b","text":")" + longText + R"(","size":[1.5,2e-05,100]}]})",
         "{\n  \"objects\": [\n    {\n      \"name\": \"b\",\n      \"text\": \"" + longText +
             "\",\n      \"size\": [1.5, 2e-05, 100]\n    }\n  ]\n}\n"},
        {"a list of numbers stays on one line however long",
         "{\"t\": [1111111111, 2222222222, 3333333333, 4444444444, 5555555555, "
         "6666666666, 7777777777, 8888888888, 9999999999, 1111111111, 2222222222, 3333333333]}",
         "{\n  \"t\": [1111111111, 2222222222, 3333333333, 4444444444, 5555555555, 6666666666, 7777777777, "
         "8888888888, 9999999999, 1111111111, 2222222222, 3333333333]\n}\n"},
        {"text beyond ASCII kept as it is", R"({"objects": [{"name": "caf\u00e9"}]})",
         "{\n  \"objects\": [\n    {\"name\": \"café\"}\n  ]\n}\n"},
        {"empty containers", R"({"objects": [], "x": {}})", "{\n  \"objects\": [],\n  \"x\": {}\n}\n"},
        {"not JSON", R"({"objects": [)", "ERROR: not valid JSON"},
        {"nested past any sound file", std::string(300, '[') + std::string(300, ']'), "ERROR: nested deeper"},
    };
    for (const Case& c : cases) {
        const std::string got = formatted(c.in);
        // An expected error is compared only as a prefix, so further detail may follow "not valid
        // JSON". Other results must match in full and are then formatted once more.
        if (c.out.rfind("ERROR: ", 0) == 0) {
            EXPECT_EQ(got.rfind(c.out, 0), 0u) << c.name << "\n" << got;
        } else {
            EXPECT_EQ(got, c.out) << c.name;
            EXPECT_EQ(formatted(got), got) << c.name << ": formatting again changes nothing";
        }
    }
}

TEST(ContentFormatTest, FormattingTheGameContentTwiceChangesNothing) {
    // Formatting is stable on the real files: a second pass changes nothing.
    for (const auto& f : ContentFormat::contentFiles(HEROCITY_CONTENT_DIR)) {
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string once = formatted(ss.str());
        // Searching from position 0, `rfind` can match only at the very start, so a file that
        // merely contains the word is not taken for a failure.
        ASSERT_EQ(once.rfind("ERROR", 0), std::string::npos) << f << ": " << once;
        EXPECT_EQ(formatted(once), once) << f;
    }
}

TEST(ContentFormatTest, RewriteLeavesAFileItCannotReadUntouched) {
    std::string made = (std::filesystem::temp_directory_path() / "herocity-format-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const std::filesystem::path dir = made;
    // Cut off inside the first object, with none of its brackets closed.
    const std::string broken = "{\"objects\": [ {\"name\": \"half\"";
    std::ofstream(dir / "broken.json") << broken;
    std::ofstream(dir / "good.json") << R"({"objects":[{"name":"a"}]})";
    std::ofstream(dir / "tidy.json") << "{\n  \"objects\": []\n}\n";
    std::ostringstream out;
    // The unreadable file comes first, which shows that it does not keep the later ones from being
    // handled; it still makes the status 1.
    const int status = ContentFormat::rewrite({dir / "broken.json", dir / "good.json", dir / "tidy.json"}, out);
    EXPECT_EQ(status, 1);
    const auto read = [&](const char* name) {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    EXPECT_EQ(read("broken.json"), broken) << "not a byte of a file it cannot format changes";
    EXPECT_EQ(read("good.json"), "{\n  \"objects\": [\n    {\"name\": \"a\"}\n  ]\n}\n");
    const std::string log = out.str();
    EXPECT_NE(log.find("broken.json: left as it is: not valid JSON"), std::string::npos) << log;
    EXPECT_NE(log.find("good.json: formatted\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("tidy.json"), std::string::npos) << "an unchanged file is not mentioned\n" << log;
    // All three files count towards the total: good.json is the one changed, broken.json the one
    // left, and tidy.json appears in neither of the other two numbers.
    EXPECT_NE(log.find("formatted 3 file(s): 1 changed, 1 left as they were"), std::string::npos) << log;
    std::size_t entries = 0;
    // Each regular file adds 1 and anything else 0, so the three files written above must be all
    // there is.
    for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 3u) << "no temporary file is left behind";
    // The checks since the folder was made are non-fatal, so this is reached, and the folder
    // removed, even when one of them fails.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hc::test
