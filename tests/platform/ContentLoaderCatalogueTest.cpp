// The scene catalogue is content: the game's file keeps the build list the
// game relies on, a bad entry is reported with its place and fix while the
// sound entries stay usable, and `herocity check` reports it with the rest.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "app/check/ContentCheck.h"
#include "platform/core/SceneCatalogue.h"
#include "platform/core/World.h"

namespace hc::test {
namespace {

// Loads scene catalogues from the game's content folder, from inline text and from temporary
// folders, and checks both the entries that survive and the errors reported. An entry's index has
// to equal its position in the list, so a lookup by index follows the order of the file. Problems
// are collected in a list instead of ending the load, which leaves the sound entries usable. The
// folder tests write their files first, then build a world or a content check on that folder and
// look at which scenes load or which problems come back.
TEST(SceneCatalogueTest, TheGameCatalogueIsTheBuildList) {
    std::vector<ContentError> errors;
    const SceneCatalogue c = SceneCatalogue::load(HEROCITY_CONTENT_DIR, errors);
    // The message is evaluated only when the assertion fails, so `front()` is not called on an
    // empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().toString();
    ASSERT_EQ(c.size(), 22);
    EXPECT_EQ(c.byIndex(0)->name, "mainmenu");
    EXPECT_EQ(c.byIndex(1)->name, "selection");
    EXPECT_EQ(c.byIndex(2)->name, "levelselection");
    // Three menu scenes come first, so level n sits at n + 2: level1 at 3, level15 at 17, and
    // story2 follows at 18.
    for (int n = 1; n <= 15; ++n) {
        const SceneEntry* e = c.byName("level" + std::to_string(n));
        ASSERT_NE(e, nullptr) << n;
        EXPECT_EQ(e->index, n + 2);
        EXPECT_EQ(e->file, "scenes/level" + std::to_string(n) + ".json");
    }
    EXPECT_EQ(c.byIndex(18)->name, "story2");
    EXPECT_EQ(c.byIndex(19)->name, "story3");
    EXPECT_EQ(c.byIndex(20)->name, "aircombat1");
    EXPECT_EQ(c.byIndex(21)->name, "aircombat2");
    EXPECT_EQ(c.byIndex(22), nullptr);
}

// One faulty catalogue and its expected report. `location` must match exactly, while `message` and
// `fix` need only occur within the reported texts. Only the first error is compared, so the fault
// a row is about has to be the first one reported.
struct BadCatalogue {
    const char* name;
    const char* json;
    const char* location;
    const char* message;
    const char* fix;
    int kept;  // entries still usable
};

// In "index out of place" the second entry stands at position 1 but says 5: the error points at
// /scenes/1/index, the fix offers 1, and the first entry alone is kept. A misspelt key costs the
// whole entry, hence 0 kept there.
const BadCatalogue kBadCatalogues[] = {
    {"not a catalogue", R"([1, 2])", "", "not {\"scenes\"", "\"index\": 0", 0},
    {"index out of place",
     R"({"scenes": [{"index": 0, "name": "a", "file": "scenes/a.json"}, {"index": 5, "name": "b", "file": "scenes/b.json"}]})",
     "/scenes/1/index", "not this entry's place", "\"index\": 1", 1},
    {"duplicate name",
     R"({"scenes": [{"index": 0, "name": "a", "file": "scenes/a.json"}, {"index": 1, "name": "a", "file": "scenes/b.json"}]})",
     "/scenes/1/name", "a second scene named \"a\"", "its own name", 1},
    {"file outside the content folder", R"({"scenes": [{"index": 0, "name": "a", "file": "../../etc/passwd.json"}]})",
     "/scenes/0/file", "inside the content folder", "scenes/a.json", 0},
    {"typo in a key", R"({"scenes": [{"index": 0, "name": "a", "fiel": "scenes/a.json"}]})", "/scenes/0/fiel",
     "unknown key \"fiel\"", "did you mean \"file\"?", 0},
    {"empty list", R"({"scenes": []})", "/scenes", "no scenes", "index 0 first", 0},
};

TEST(SceneCatalogueTest, BadEntriesAreReportedAndTheRestKept) {
    for (const BadCatalogue& c : kBadCatalogues) {
        std::vector<ContentError> errors;
        const SceneCatalogue cat = SceneCatalogue::fromText(c.json, "catalogue.json", errors);
        // Must be fatal, because `front()` on an empty vector is undefined. It also ends the test,
        // so the rows after a failing one are not run.
        ASSERT_FALSE(errors.empty()) << c.name;
        const ContentError& e = errors.front();
        EXPECT_EQ(e.file, "catalogue.json") << c.name;
        EXPECT_EQ(e.location, c.location) << c.name << ": " << e.toString();
        EXPECT_NE(e.message.find(c.message), std::string::npos) << c.name << ": " << e.toString();
        EXPECT_NE(e.fix.find(c.fix), std::string::npos) << c.name << ": " << e.toString();
        EXPECT_EQ(cat.size(), c.kept) << c.name;
    }
}

// A content folder of its own with a catalogue naming the given scenes.
class CatalogueFolder : public ::testing::Test {
protected:
    // Stays empty until mkdtemp has succeeded; TearDown then removes the folder with everything
    // the test wrote into it.
    std::filesystem::path dir;
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // path is taken from that string only afterwards.
        std::string made = (std::filesystem::temp_directory_path() / "herocity-catalogue-XXXXXX").string();
        ASSERT_NE(::mkdtemp(made.data()), nullptr);
        dir = made;
        // An output file stream does not create folders, so writing "scenes/first.json" would fail
        // without this one.
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next statement can read it.
    void write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
};

TEST_F(CatalogueFolder, LoadsByNameAndIndexGoThroughTheFolderCatalogue) {
    write("catalogue.json", R"({"scenes": [{"index": 0, "name": "start", "file": "scenes/first.json"},
                                           {"index": 1, "name": "next", "file": "scenes/second.json"}]})");
    write("scenes/first.json", R"({"objects": [{"name": "One"}]})");
    write("scenes/second.json", R"({"objects": [{"name": "Two"}]})");
    WorldOptions o;
    o.contentDir = dir;
    World world(o);
    ASSERT_TRUE(world.loadScene("next"));
    EXPECT_EQ(world.sceneIndex(), 1);
    EXPECT_NE(world.scene().findByName("Two"), nullptr);
    ASSERT_TRUE(world.loadScene(0));
    // The scene goes by its catalogue name "start", not by its file's name "first".
    EXPECT_EQ(world.scene().name(), "start");
    EXPECT_FALSE(world.loadScene(2)) << "only the catalogue's scenes load";
    EXPECT_FALSE(world.loadScene("level1")) << "the game's names mean nothing to another catalogue";
}

TEST_F(CatalogueFolder, CheckReportsCatalogueProblemsAndMissingFiles) {
    write("catalogue.json", R"({"scenes": [{"index": 0, "name": "start", "file": "scenes/first.json"},
                                           {"index": 1, "name": "gone", "file": "scenes/gone.json"},
                                           {"index": 7, "name": "late", "file": "scenes/late.json"}]})");
    write("scenes/first.json", R"({"objects": [{"name": "One"}]})");
    // "mine" is the folder's name in messages, as in "create mine/scenes/gone.json" below; the
    // files are read from `dir`.
    ContentCheck check(dir, "mine");
    const std::vector<std::string> problems = check.problems();
    // Looks for the text anywhere in any problem, so the checks do not depend on the order of the
    // reports.
    const auto has = [&](const std::string& text) {
        for (const std::string& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("catalogue.json:/scenes/2/index: index 7 is not this entry's place"))
        << testing::PrintToString(problems);
    EXPECT_TRUE(has("no content file for scene 1 (gone): create mine/scenes/gone.json"))
        << testing::PrintToString(problems);
    // scenes/late.json does not exist either, but its entry was already rejected for its index, so
    // no third problem about the file follows.
    EXPECT_EQ(problems.size(), 2u) << testing::PrintToString(problems);

    // Without a catalogue of its own the folder stands for part of the game: the game's list applies.
    std::filesystem::remove(dir / "catalogue.json");
    // A fresh check is made after the catalogue is gone. None of the 22 game scenes has a file
    // here, which gives 22 problems; the remaining first.json adds none.
    const std::vector<std::string> game = ContentCheck(dir, "mine").problems();
    ASSERT_EQ(game.size(), 22u) << testing::PrintToString(game);
    EXPECT_EQ(game[0], "no content file for scene 0 (mainmenu): create mine/scenes/mainmenu.json");
}

TEST_F(CatalogueFolder, CheckReportsButtonBindingsThatCallNothing) {
    write("catalogue.json", R"({"scenes": [{"index": 0, "name": "start", "file": "scenes/first.json"}]})");
    // Each object after "Holder" carries one button binding. "Elsewhere" names no target, so the
    // operation is sought on the button's own object, which has no TestHolder. "Count" and "Kind"
    // give the operation without its class, and it is found through the target.
    write("scenes/first.json", R"({"objects": [
        {"name": "Holder", "components": [{"class": "TestHolder"}]},
        {"name": "Fine", "components": [{"class": "Button", "target": "Holder", "operation": "TestHolder.Toggle",
                                          "args": ["true", "0.5"]}]},
        {"name": "Typo", "components": [{"class": "Button", "target": "Holder", "operation": "TestHolder.Tggle"}]},
        {"name": "NoClass", "components": [{"class": "Button", "operation": "TestHolderz.Set", "args": ["1"]}]},
        {"name": "Elsewhere", "components": [{"class": "Button", "operation": "TestHolder.Set", "args": ["1"]}]},
        {"name": "Count", "components": [{"class": "Button", "target": "Holder", "operation": "Set"}]},
        {"name": "Kind", "components": [{"class": "Button", "target": "Holder", "operation": "Set", "args": ["one"]}]}]})");
    const std::vector<std::string> problems = ContentCheck(dir, "mine").problems();
    const auto has = [&](const std::string& text) {
        for (const std::string& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    const std::string all = testing::PrintToString(problems);
    // Five faulty bindings give exactly five problems: "Fine" raises none, and no fault brings a
    // second report with it.
    EXPECT_EQ(problems.size(), 5u) << all;
    EXPECT_TRUE(
        has("scenes/first.json: object \"Typo\", Button.operation: class TestHolder has no operation "
            "\"Tggle\" (did you mean \"TestHolder.Toggle\"?)"))
        << all;
    EXPECT_TRUE(has("object \"NoClass\", Button.operation: operation \"TestHolderz.Set\" names no registered class"))
        << all;
    EXPECT_TRUE(has("object \"Elsewhere\", Button.operation: object \"Elsewhere\" has no TestHolder component")) << all;
    EXPECT_TRUE(has("object \"Count\", Button.args: TestHolder.Set takes 1 argument(s), got 0")) << all;
    EXPECT_TRUE(has("object \"Kind\", Button.args: argument 1 of TestHolder.Set must be an integer, got \"one\""))
        << all;
}

}  // namespace
}  // namespace hc::test
