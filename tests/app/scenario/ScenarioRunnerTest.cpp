// The scenario runner on whole scripts: what it prints for awkward files
// (a byte-order mark, no commands, huge words, failing prints), how `until`
// waits across a scene load, and the language page agreeing with the runner.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"

namespace hc {
namespace {

// Runs whole scripts from memory through ScenarioRunner and checks the text it prints and its
// counts of passed and failed checks. runScript is the way in for these tests: it gives each
// script a fresh runner and the name t.hcs, so problems are printed as t.hcs, the line number and
// the message. The last two tests tie the documentation to the code: the command table must stand
// in the language page exactly as the runner writes it, and the examples in the pages are cut out
// and run.
struct ScriptRun {
    ScenarioResult result;
    std::string output;
};

// Runs `text` against the built-in content (or `content DIR` relative to tests/).
ScriptRun runScript(const std::string& text) {
    std::ostringstream out;
    // The runner writes into out, so out is declared first and outlives it.
    ScenarioRunner runner(ScenarioOptions{}, out);
    ScriptRun r;
    r.result = runner.runText(text, "t.hcs", HEROCITY_TEST_DIR);
    r.output = out.str();
    return r;
}

// A file that cannot be opened gives an empty string, which the callers must check for.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ScenarioRunnerTest, ByteOrderMarkIsNotPartOfTheFirstCommand) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: joined up, the e of expect would become part of \xBF.
    const ScriptRun r = runScript(
        "\xEF\xBB\xBF"
        "expect frame == 0\nexpect scene == -1\n");
    // Checks that pass print nothing. Before any load the frame is 0 and the scene is -1.
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.result.passed, 2);
    EXPECT_EQ(r.result.failed, 0);
}

TEST(ScenarioRunnerTest, ScriptWithoutCommandsIsAnError) {
    // With no command there is nothing to fail, so without this rule such a script would look like
    // a pass. The last text is a byte-order mark alone.
    for (const char* text : {"", "\n\n", "# only comments\n   # and blanks\n", "\xEF\xBB\xBF"}) {
        const ScriptRun r = runScript(text);
        EXPECT_EQ(r.result.failed, 1) << '"' << text << '"';
        EXPECT_EQ(r.output.rfind("t.hcs:1: error: the scenario is empty", 0), 0u) << r.output;
    }
}

TEST(ScenarioRunnerTest, HugeWordsAreCutInErrorAndFailLines) {
    const std::string huge(100000, 'x');
    struct Case {
        std::string text;
        const char* start;  // how the line begins
    };
    const Case cases[] = {
        {"jump" + huge + "\n", "t.hcs:1: error: unknown command \"jumpxxx"},
        {"load 0\nexpect text =" + huge + " == 1\n", "t.hcs:2: error: no object named \"xxx"},
        {"load 0\nframes 1\nexpect scene == " + huge + "\n", "t.hcs:3: "},
        {"prefs set " + huge + " 1\nexpect prefs " + huge + " == 2\n", "t.hcs:2: FAIL: prefs xxx"},
    };
    for (const Case& c : cases) {
        const ScriptRun r = runScript(c.text);
        ASSERT_FALSE(r.output.empty());
        EXPECT_EQ(r.output.rfind(c.start, 0), 0u) << r.output.substr(0, 300);
        EXPECT_LT(r.output.size(), 1200u) << r.output.substr(0, 300);
        // The length given after the cut starts with 100 in each row, whether it counts the bare
        // word (100000), its two quotes (100002) or jump in front of it (100004).
        EXPECT_NE(r.output.find("...(100"), std::string::npos) << r.output.substr(0, 300);
        // Cutting must not take the line's end with it.
        EXPECT_EQ(r.output.back(), '\n');
    }
}

TEST(ScenarioRunnerTest, PrintOfAFailingQueryPrintsOnlyTheError) {
    const ScriptRun r = runScript("load 0\nprint text =Nobody\n");
    EXPECT_EQ(r.output.find("t.hcs:2: error: no object named \"Nobody\""), 0u) << r.output;
    EXPECT_EQ(r.result.failed, 1);
}

TEST(ScenarioRunnerTest, UntilASceneLoadsIncludesTheNewScenesFirstFrame) {
    // `time` restarts at 0 with the load: above 0 once the new scene has run a frame.
    const ScriptRun r = runScript(
        "load 0\nframes 1\npress GamePlay\nuntil scene == 2 within 5\nexpect time > 0\n"
        "let f frame\nframes 1\nexpect frame == $f+1\n");
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.result.passed, 3);
    EXPECT_EQ(r.result.failed, 0);
}

// ---------------------------------------------------------------- the language page

const std::string kLanguagePage = HEROCITY_TEST_DIR "/../docs/scenario-language.md";

TEST(ScenarioLanguagePage, ListsEveryCommandAsTheRunnerKnowsIt) {
    const std::string page = readFile(kLanguagePage);
    ASSERT_FALSE(page.empty()) << kLanguagePage;
    const std::string table = scenarioCommandTable();
    // The table is compared as one piece of text, so a changed space counts as a difference; the
    // message prints the whole table to copy into the page.
    EXPECT_NE(page.find(table), std::string::npos)
        << "the Commands table of " << kLanguagePage << " differs from the runner's; it should read:\n"
        << table;
}

// The first indented block after `heading` in a markdown page.
std::string exampleAfter(const std::string& page, const std::string& heading) {
    // The line breaks on both sides make the heading match a whole line, not the start of a longer
    // one. The + 2 below skips both of them.
    const auto at = page.find("\n" + heading + "\n");
    if (at == std::string::npos) return {};
    std::istringstream lines(page.substr(at + heading.size() + 2));
    std::string line, script;
    while (std::getline(lines, line)) {
        // Text before the block is passed over, and a new heading there ends the search with an
        // empty script. Once the block has begun, blank lines are dropped and the first unindented
        // text ends it.
        if (line.rfind("    ", 0) == 0) script += line.substr(4) + "\n";
        else if (!script.empty() && !line.empty())
            break;
        else if (line.rfind("#", 0) == 0)
            break;
    }
    return script;
}

TEST(ScenarioLanguagePage, ExamplesRunAsWritten) {
    const struct {
        std::string page, heading;
    } examples[] = {
        {kLanguagePage, "## Example"},
        {HEROCITY_TEST_DIR "/../README.md", "## Writing a scenario"},
    };
    for (const auto& e : examples) {
        const std::string script = exampleAfter(readFile(e.page), e.heading);
        ASSERT_FALSE(script.empty()) << e.page << ": no example after " << e.heading;
        const ScriptRun r = runScript(script);
        EXPECT_EQ(r.result.failed, 0) << e.page << "\n" << script << "\n" << r.output;
        // At least four checks must pass, so an example that tests next to nothing does not count
        // as working.
        EXPECT_GT(r.result.passed, 3) << e.page << "\n" << script;
    }
}

}  // namespace
}  // namespace hc
