// The scene traits: read from the catalogue, reported when a catalogue names
// one wrongly, and the same as docs/scenes.md says scene by scene.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "flow/SceneTraits.h"
#include "platform/core/SceneCatalogue.h"

namespace hc::test {
namespace {

// Problems are added to the caller's list, and "catalogue.json" is the file name they carry, which
// the tests below look for.
SceneCatalogue catalogueOf(const std::string& json, std::vector<ContentError>& errors) {
    return SceneCatalogue::fromText(json, "catalogue.json", errors);
}

// The first entry has no traits at all and must give the defaults; the second sets four of them.
TEST(SceneTraits, AreReadFromTheEntryAndDefaultWhereLeftOut) {
    std::vector<ContentError> errors;
    const SceneCatalogue c = catalogueOf(R"({"scenes": [
        {"index": 0, "name": "plain", "file": "scenes/a.json"},
        {"index": 1, "name": "duel", "file": "scenes/b.json",
         "traits": {"killTarget": 7, "duel": true, "opening": "lvlstart001", "alarmWakes": [5, 2]}}]})",
                                         errors);
    // Stops here on an error, since the entries are taken by index next.
    ASSERT_TRUE(errors.empty()) << errors.front().toString();
    const SceneTraits& plain = SceneTraits::from(c.entries()[0]);
    EXPECT_EQ(plain.name, "plain");
    // An unset target is told apart from a number: killTarget is an optional, and false here means
    // that no value is present.
    EXPECT_FALSE(plain.killTarget);
    EXPECT_FALSE(plain.duel);
    EXPECT_TRUE(plain.alarmWakes.empty());
    const SceneTraits& duel = SceneTraits::from(c.entries()[1]);
    EXPECT_EQ(duel.index, 1);
    EXPECT_EQ(duel.killTarget, 7);
    EXPECT_TRUE(duel.duel);
    EXPECT_EQ(duel.opening, "lvlstart001");
    EXPECT_EQ(duel.alarmWakes, (std::vector<int>{5, 2}));  // in the order given: the order they wake
    // The text has its own order and not that of the JSON: opening comes before duel here, though
    // the entry gives them the other way round. Traits left at their default do not appear.
    EXPECT_EQ(duel.text(), "killTarget=7 opening=\"lvlstart001\" duel=yes alarmWakes=5,2");
}

// Wrong names and wrong kinds get through loading, which must report nothing, and are found by
// SceneTraits::check() afterwards.
TEST(SceneTraits, ACatalogueNamingOneWronglyIsReportedWithItsPlaceAndFix) {
    struct Case {
        const char* what;
        const char* traits;
        const char* place;
        const char* says;
        const char* fix;
    };
    // An empty place marks the case that must give no report. It shows that a proper list of
    // numbers is accepted, next to the bool that is refused for the same trait.
    const Case cases[] = {
        {"a typing slip", R"({"dule": true})", "/scenes/0/traits/dule", "unknown trait \"dule\"",
         "did you mean \"duel\""},
        {"the wrong kind", R"({"killTarget": "ten"})", "/scenes/0/traits/killTarget", "is \"ten\", not a whole number",
         "enemies to kill"},
        {"a list that fits", R"({"alarmWakes": [1, 2]})", "", "", ""},
        {"a bool for a list", R"({"alarmWakes": true})", "/scenes/0/traits/alarmWakes", "not a list of whole numbers",
         "the enemies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ContentError> errors;
        const SceneCatalogue catalogue = catalogueOf(
            std::string(R"({"scenes": [{"index": 0, "name": "a", "file": "scenes/a.json", "traits": )") + c.traits +
                "}]}",
            errors);
        ASSERT_TRUE(errors.empty()) << errors.front().toString();
        const std::vector<ContentError> found = SceneTraits::check(catalogue);
        if (!*c.place) {
            EXPECT_TRUE(found.empty()) << found.front().toString();
            continue;
        }
        // Exactly one report is wanted, and the assertion also guards the uses of found[0] below.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].file, "catalogue.json");
        EXPECT_EQ(found[0].location, c.place);
        // Only a part of the message and of the fix is looked for, so the wording around it may
        // change without touching the table.
        EXPECT_NE(found[0].message.find(c.says), std::string::npos) << found[0].toString();
        EXPECT_NE(found[0].fix.find(c.fix), std::string::npos) << found[0].toString();
    }
}

// Unlike a wrong name or kind, a nested object as a trait, or a list in place of the traits, is
// already an error on loading. The location is the single trait in the first case and the whole
// traits field in the second.
TEST(SceneTraits, ATraitThatIsNoValueIsACatalogueError) {
    std::vector<ContentError> errors;
    const SceneCatalogue c = catalogueOf(
        R"({"scenes": [{"index": 0, "name": "a", "file": "scenes/a.json", "traits": {"brief": {"text": "x"}}},
                       {"index": 1, "name": "b", "file": "scenes/b.json", "traits": [1]}]})",
        errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].location, "/scenes/0/traits/brief");
    EXPECT_EQ(errors[1].location, "/scenes/1/traits");
    EXPECT_EQ(c.size(), 2);  // the entries themselves are kept
}

// --- docs/scenes.md ------------------------------------------------------------

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string. The test then finds no rows and fails
    // on their number.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits a table row at its bars and trims the spaces: "| 3 | a |" gives "3" and "a".
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) {
        const auto a = cell.find_first_not_of(' ');
        const auto b = cell.find_last_not_of(' ');
        // For " 3 " both positions are 1, so the length is 1. A cell of spaces alone has no first
        // position and becomes an empty string.
        out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    // Spaces after the closing bar would count as one more cell, so an empty last one is dropped.
    // A row whose real last cell is blank loses it too, and then falls short of the six that
    // overviewRows() asks for.
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// The rows of the Overview table of docs/scenes.md, by scene index.
std::map<int, std::vector<std::string>> overviewRows() {
    const std::string doc = readFile(HEROCITY_TEST_DIR "/../docs/scenes.md");
    std::map<int, std::vector<std::string>> rows;
    const auto start = doc.find("## Overview");
    if (start == std::string::npos) return rows;
    std::stringstream in(doc.substr(start));
    std::string line;
    while (std::getline(in, line)) {
        // Lines before the first numbered row are passed over, among them a separator such as
        // "|---|". Once rows have been found, the first line that is not a row ends the table, so
        // later tables are not read.
        if (line.rfind("| ", 0) != 0) {
            if (!rows.empty()) break;
            continue;
        }
        const std::vector<std::string> c = cells(line);
        // The digit test drops the heading row. The cast is needed because isdigit is undefined
        // for a negative char, which bytes outside ASCII can be.
        if (c.size() == 6 && !c[0].empty() && std::isdigit(static_cast<unsigned char>(c[0][0])))
            rows[std::stoi(c[0])] = c;
    }
    return rows;
}

TEST(SceneTraits, DocsScenePlanSaysWhatTheCatalogueSays) {
    std::vector<ContentError> errors;
    const SceneCatalogue catalogue = SceneCatalogue::load(HEROCITY_CONTENT_DIR, errors);
    ASSERT_TRUE(errors.empty());
    const std::map<int, std::vector<std::string>> rows = overviewRows();
    // 3 to 19 inclusive makes 17. A row that did not split into six cells is missing here, so a
    // malformed table fails on the count.
    ASSERT_EQ(rows.size(), 17u) << "docs/scenes.md's Overview has a row for each of scenes 3 to 19";
    for (const auto& [index, row] : rows) {
        SCOPED_TRACE("docs/scenes.md, scene " + std::to_string(index));
        const SceneEntry* entry = catalogue.byIndex(index);
        ASSERT_NE(entry, nullptr);
        const SceneTraits& t = SceneTraits::from(*entry);
        EXPECT_EQ(row[1], t.name);
        EXPECT_EQ(row[2], t.killTarget ? std::to_string(*t.killTarget) : "none");
        EXPECT_EQ(row[3], std::to_string(t.timeLimit()) + " s");
        // A scene without an opening needs a cell that merely begins with "none", so a remark may
        // follow; a named opening must fill the cell exactly, in backquotes.
        if (t.opening.empty()) EXPECT_EQ(row[4].rfind("none", 0), 0u) << row[4];
        else
            EXPECT_EQ(row[4], "`" + t.opening + "`");
        // Each rule that lives in some scenes only is named in the row of every
        // scene that has it, and in no other.
        const std::string& rest = row[5];
        const auto says = [&](const std::string& phrase) { return rest.find(phrase) != std::string::npos; };
        // Ties each trait to the phrase that stands for it in the last column. A rule added to
        // only some scenes needs a line here to be compared with the document.
        const std::pair<bool, const char*> rules[] = {
            {t.duel, "melee duel"},
            {t.helicopterPad, "helicopter pad completes"},
            {t.fireArea, "fire-area counter"},
            {t.flyingStrikeCues, "flying-strike cues"},
            {t.markersForced, "markers forced"},
            {t.dummyMarkerFollowsProgress, "dummy's marker until the first stop"},
            {t.taxiChain, "runs `DriveCar`"},
            {t.enemyCarChase, "enemy-car chase"},
            {t.alarmBoxRemoved, "removes the alarm box"},
            {t.roofStart, "roof start"},
            {t.enemyKeptHidden, "keeping `Enemy1` hidden"},
            {t.carcount.has_value(), "`carcount`"},
            {!t.alarmWakes.empty(), "alarm wakes"},
        };
        // Compared for equality, so it fails both when a scene has a rule its row does not name
        // and when a row names a rule the scene lacks.
        for (const auto& [has, phrase] : rules) EXPECT_EQ(says(phrase), has) << "\"" << phrase << "\" in: " << rest;
        if (t.carcount) EXPECT_TRUE(says("`carcount` " + std::to_string(*t.carcount))) << rest;
        // The row gives how many enemies wake, not which: a list of 5 and 2 must read "alarm wakes
        // 2".
        if (!t.alarmWakes.empty()) EXPECT_TRUE(says("alarm wakes " + std::to_string(t.alarmWakes.size()))) << rest;
    }
}

}  // namespace
}  // namespace hc::test
