// The scenario language below the runner: tokens, targets, expressions and
// the shape of each command, including the messages bad lines get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenario/ScenarioLexer.h"
#include "app/scenario/ScenarioParser.h"

namespace hc {
namespace {

// Feeds single lines of the scenario language to ScenarioLexer and ScenarioParser and compares the
// tokens, targets, expressions or messages that come back; no script is run. The target,
// expression and command tests pass each line through lex first and hand its tokens on, so a lexer
// fault shows up in them too. The tokenizer and the two parse functions return something empty on
// failure and put the message in an error string, while checkCommand returns the message itself,
// empty for a good line.
std::vector<ScenarioToken> lex(const std::string& line) {
    std::string error;
    auto t = ScenarioLexer::tokenize(line, error);
    // An ASSERT macro cannot stand in a function that returns a value, so a bad line is recorded
    // as a failure here and the caller goes on with an empty list.
    EXPECT_TRUE(t) << line << ": " << error;
    return t ? *t : std::vector<ScenarioToken>{};
}

// The angle brackets keep the quoted flag visible in a plain list of strings: the word == comes
// out as ==, the quoted one as <==>, and an empty quoted token as <> instead of vanishing.
std::vector<std::string> texts(const std::vector<ScenarioToken>& tokens) {
    std::vector<std::string> out;
    for (const auto& t : tokens) out.push_back(t.quoted ? "<" + t.text + ">" : t.text);
    return out;
}

TEST(ScenarioLexerTest, SplitsWordsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;  // quoted ones in <>
    };
    // A '#' opens a comment at the start of a token or right after a closing quote, but inside a
    // bare word it is kept, as in @Crate#1, and inside quotes too. The row ending in \r stands for
    // a line from a file with Windows line ends, whose carriage return must not stick to the last
    // word.
    const Case cases[] = {
        {"frames 3", {"frames", "3"}},
        {"  expect\ttext =Title   ==  \"Hero City\"  ", {"expect", "text", "=Title", "==", "<Hero City>"}},
        {R"(print "say \"hi\" \\ now")", {"print", R"(<say "hi" \ now>)"}},
        {"frames 3 # three frames", {"frames", "3"}},
        {"# a comment line", {}},
        {"", {}},
        {"expect count @Crate#1 # not the tag's #", {"expect", "count", "@Crate#1"}},
        {"set =A Label.text \"\"", {"set", "=A", "Label.text", "<>"}},
        {"set =A Label.text \"# not a comment\"", {"set", "=A", "Label.text", "<# not a comment>"}},
        {"tap \"a/b\"# after", {"tap", "<a/b>"}},
        {"x\r", {"x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(lex(c.line)), c.tokens) << c.line;
}

TEST(ScenarioLexerTest, RemembersColumns) {
    // Columns count from 1, and a quoted token's column is that of its opening quote. Here set
    // fills 1 to 3 and two spaces follow, so the quote is at 6; the path with its quotes takes 11
    // columns, 6 to 16, which puts active at 18.
    const auto t = lex("set  \"GUI/Title\" active true");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].column, 1);
    EXPECT_EQ(t[1].column, 6);
    EXPECT_EQ(t[2].column, 18);
}

TEST(ScenarioLexerTest, BadQuotingNamesTheColumn) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each message points at the character that breaks the rule. An unterminated quote is reported
    // where it opens, column 7, even when an escaped quote ends the line, since that one closes
    // nothing. In the third row the backslash is at 9, after the quote at 7 and the a at 8.
    const Case cases[] = {
        {"print \"abc", "column 7: unterminated quote"},
        {"print \"abc\\\"", "column 7: unterminated quote"},
        {"print \"a\\nb\"", "column 9: unknown escape"},
        {"print a\"b\"", "column 8: quote inside a word"},
        {"print \"a\"b", "column 10: text right after a closing quote"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScenarioLexer::tokenize(c.line, error)) << c.line;
        // Looking for a part of the message leaves the rest of its wording free to change.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave: " << error;
    }
}

TEST(ScenarioLexerTest, QuoteRoundTrips) {
    // The empty string and #hash are the hard ones: written bare, the first would give no token
    // and the second would be a comment, so the size check below would find one token instead of
    // two. Only the text is compared, so quote may leave a plain word bare or not.
    for (const std::string s : {"plain", "two words", "say \"x\"", "back\\slash", "", "#hash"}) {
        const auto t = lex("w " + ScenarioLexer::quote(s));
        ASSERT_EQ(t.size(), 2u) << s;
        EXPECT_EQ(t[1].text, s);
    }
}

TEST(ScenarioParserTest, ParsesEveryTargetForm) {
    using K = TargetAtom::Kind;
    struct Case {
        const char* line;
        bool hasOn;
        TargetAtom on;
        TargetAtom main;
    };
    // The start of the word picks the kind: '@' a tag, '=' a name, '/' or quotes a path, anything
    // else a class. A '=' inside the quotes still makes a name. An index of -1 means none was
    // written. Names take no index, so =Hero#1 is the object called Hero#1, whereas GameDialogs#2
    // is split. A path loses its leading slash. With two tokens the first becomes the object to
    // look on and the second the class wanted there.
    const Case cases[] = {
        {"@MainCamera", false, {}, {K::Tag, "MainCamera", -1, ""}},
        {"@maincamera2#3", false, {}, {K::Tag, "maincamera2", 3, ""}},
        {"\"GUI/Heart/Pause\"", false, {}, {K::Path, "GUI/Heart/Pause", -1, ""}},
        {"\"Main Camera\"", false, {}, {K::Path, "Main Camera", -1, ""}},
        {"/GUI/Heart", false, {}, {K::Path, "GUI/Heart", -1, ""}},
        {"=Hero", false, {}, {K::Name, "Hero", -1, ""}},
        {"=Hero#1", false, {}, {K::Name, "Hero#1", -1, ""}},
        {"\"=Main Camera\"", false, {}, {K::Name, "Main Camera", -1, ""}},
        {"GameDialogs", false, {}, {K::Class, "GameDialogs", -1, ""}},
        {"GameDialogs#2", false, {}, {K::Class, "GameDialogs", 2, ""}},
        {"excavatorselectionscript.left", false, {}, {K::Class, "excavatorselectionscript", -1, "left"}},
        {"Button#1.target", false, {}, {K::Class, "Button", 1, "target"}},
        {"@MainCamera EnemySpawner", true, {K::Tag, "MainCamera", -1, ""}, {K::Class, "EnemySpawner", -1, ""}},
        {"\"a/b\" Label.text", true, {K::Path, "a/b", -1, ""}, {K::Class, "Label", -1, "text"}},
        {"Button#0 Label", true, {K::Class, "Button", 0, ""}, {K::Class, "Label", -1, ""}},
    };
    for (const Case& c : cases) {
        const auto tokens = lex(c.line);
        std::string error;
        const auto form = ScenarioParser::parseTarget(tokens, error);
        // This has to stop the test, because the lines below read through form.
        ASSERT_TRUE(form) << c.line << ": " << error;
        EXPECT_EQ(form->main, c.main) << c.line;
        EXPECT_EQ(form->on.has_value(), c.hasOn) << c.line;
        // The check above does not stop the test, so form->on may still be empty here and is
        // tested before it is read.
        if (c.hasOn && form->on) EXPECT_EQ(*form->on, c.on) << c.line;
        EXPECT_EQ(form->written, ScenarioParser::written(tokens));
    }
}

TEST(ScenarioParserTest, RejectsMalformedTargets) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The index must be a number from 0 up, and only one field may follow a class. After an object
    // only a class name is accepted, without an index: Button#0 Label is a target, @A Class#1 is
    // not.
    const Case cases[] = {
        {"@", "a tag name follows '@'"},
        {"@Tag#", "after '#' comes the index"},
        {"@Tag#x", "after '#' comes the index"},
        {"Class#-1", "after '#' comes the index"},
        {"=", "an object name follows '='"},
        {"\"=\"", "an object name follows '='"},
        {"GameDialogs.", "a field name follows the '.'"},
        {"GameDialogs.a.b", "a field name follows the '.'"},
        {"3d", "is not a target"},
        {"\"\"", "empty object path"},
        {"/", "empty object path"},
        {"@A Class x", "is not one target"},
        {"@A @B", "after the object comes a class name"},
        {"@A Class#1", "after the object comes a class name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScenarioParser::parseTarget(lex(c.line), error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave: " << error;
    }
    std::string error;
    // An empty token list gets a message of its own.
    EXPECT_FALSE(ScenarioParser::parseTarget({}, error));
    EXPECT_NE(error.find("a target is missing"), std::string::npos);
}

TEST(ScenarioParserTest, SplitsExpressionsAtTheOperator) {
    struct Case {
        const char* line;
        std::vector<std::string> query;
        CompareOp op;
        std::vector<std::string> value;
    };
    // Only a bare word counts as an operator. In the last row the first == splits the line and the
    // quoted one is the value; in the row before, the quoted text holds == but stays one token. A
    // line without an operator is all query, with CompareOp::None and no value.
    const Case cases[] = {
        {"active GameDialogs.success", {"active", "GameDialogs.success"}, CompareOp::None, {}},
        {"scene == 3", {"scene"}, CompareOp::Eq, {"3"}},
        {"prefs LevelOpen != 2", {"prefs", "LevelOpen"}, CompareOp::Ne, {"2"}},
        {"time < 1.5", {"time"}, CompareOp::Lt, {"1.5"}},
        {"time <= 1.5", {"time"}, CompareOp::Le, {"1.5"}},
        {"frame > 2", {"frame"}, CompareOp::Gt, {"2"}},
        {"frame >= 2", {"frame"}, CompareOp::Ge, {"2"}},
        {"position @Player ~= 1 2 3", {"position", "@Player"}, CompareOp::Approx, {"1", "2", "3"}},
        {"log contains \"a == b\"", {"log"}, CompareOp::Contains, {"<a == b>"}},
        {"text =T == \"==\"", {"text", "=T"}, CompareOp::Eq, {"<==>"}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto e = ScenarioParser::parseExpression(lex(c.line), error);
        ASSERT_TRUE(e) << c.line << ": " << error;
        EXPECT_EQ(texts(e->query), c.query) << c.line;
        EXPECT_EQ(e->op, c.op) << c.line;
        EXPECT_EQ(texts(e->value), c.value) << c.line;
    }
}

TEST(ScenarioParserTest, RejectsIncompleteExpressions) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Both sides of an operator need at least one token, and a second bare operator is refused
    // instead of being taken into the value.
    const Case cases[] = {
        {"== 3", "no query before the operator"},
        {"scene ==", "a value is missing after \"==\""},
        {"log contains", "a value is missing after \"contains\""},
        {"scene == 3 == 4", "a second operator \"==\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScenarioParser::parseExpression(lex(c.line), error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave: " << error;
    }
}

TEST(ScenarioParserTest, ChecksCommandShapes) {
    // The check sees nothing but the tokens, so the scenes, objects and classes named in these
    // lines need not exist.
    for (const char* good : {"platform android",
                             "screen 1280 720",
                             "prefs set LevelOpen 1",
                             "prefs delete LevelOpen",
                             "load 3",
                             "frames 1",
                             "seconds 2.05",
                             "until active lvlStart.MD within 30",
                             "press Btn_Play",
                             "press button 3",
                             "call Image.setFill 1",
                             "start GameDialogs.ShowLater",
                             "joystick Move 0 1",
                             "release Move",
                             "key back",
                             "tap 10 20",
                             "tap =Hero",
                             "touch 1 began 3 4",
                             "tilt 0 0 -1",
                             "set timescale 0",
                             "ads fill no",
                             "let n frame",
                             "spawn Crate 1 2 3",
                             "spawn Crate 1 2 3 as Box",
                             "contact =A =B",
                             "expect scene == 3",
                             "print log",
                             "hash",
                             "content ../../content"})
        EXPECT_EQ(ScenarioParser::checkCommand(lex(good)), "") << good;

    struct Case {
        const char* line;
        const char* error;
    };
    // Arguments are counted without the command word. Some rows have a count that a good line also
    // has, so their form must be what is refused: prefs set LevelOpen is as long as prefs delete
    // LevelOpen, and spawn with named is as long as spawn with as. A quoted command word is
    // unknown even when its text is a command.
    const Case cases[] = {
        {"jump 3", "unknown command \"jump\" (commands: platform, screen"},
        {"\"load\" 3", "unknown command \"load\""},
        {"load", "\"load\" takes 1 argument(s), got 0 (usage: load INDEX)"},
        {"frames 1 2", "\"frames\" takes 1 argument(s), got 2"},
        {"hash now", "\"hash\" takes 0 argument(s), got 1"},
        {"expect", "\"expect\" takes at least 1 argument(s), got 0"},
        {"tap 1 2 3", "\"tap\" takes 1 to 2 argument(s), got 3"},
        {"prefs get LevelOpen", "bad prefs command (usage: prefs set KEY INT | prefs delete KEY)"},
        {"prefs set LevelOpen", "bad prefs command"},
        {"key home", "unknown key \"home\" (the keys are: back, showme)"},
        {"ads fill maybe", "bad ads command (usage: ads fill yes|no)"},
        {"platform ios", "unknown platform \"ios\" (write android or desktop)"},
        {"spawn Crate 1 2 3 named Box", "bad spawn command"},
        {"let 2x frame", "\"2x\" is not a name for let"},
    };
    for (const Case& c : cases) {
        const std::string error = ScenarioParser::checkCommand(lex(c.line));
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave: " << error;
    }
}

TEST(ScenarioParserTest, ClipsLongWordsAndMessages) {
    // With its two quotes this word is 92 characters long in the third row below, and the 60 that
    // are kept are the opening quote and 59 letters.
    const std::string w90(90, 'w');
    const std::string accents = std::string(59, 'a') + "\xC3\xA9" + std::string(40, 'b');  // é across the cut
    struct Case {
        std::string in;
        std::string out;
    };
    // A word of 80 passes whole and one of 90 is cut to 60. A line break ends a word just as a
    // space does. In the accented row a cut at 60 would split the two-byte é, so it moves back to
    // 59; the count given is in bytes, 59 + 2 + 40 = 101.
    const Case cases[] = {
        {"unknown command \"jump\"", "unknown command \"jump\""},
        {std::string(80, 'k'), std::string(80, 'k')},
        {"no object named \"" + w90 + "\" (write it)",
         "no object named \"" + std::string(59, 'w') + "...(92 characters) (write it)"},
        {"a\n" + w90 + "\nb", "a\n" + std::string(60, 'w') + "...(90 characters)\nb"},
        {accents, std::string(59, 'a') + "...(101 characters)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScenarioParser::clipped(c.in), c.out);

    // Many short words: the start and the end (where the fix is) stay.
    std::string many = "start";
    // No word here is long enough to be cut, so it is the total of 5 + 2000 * 5 + 10 = 10015
    // characters that makes the message too long.
    for (int i = 0; i < 2000; ++i) many += " word";
    many += " (the fix)";
    const std::string out = ScenarioParser::clipped(many);
    EXPECT_LT(out.size(), 1100u);
    EXPECT_EQ(out.rfind("start word", 0), 0u);
    // The closing text is 10 characters long with its leading space.
    EXPECT_EQ(out.substr(out.size() - 10), " (the fix)");
    EXPECT_NE(out.find("characters left out"), std::string::npos);
}

}  // namespace
}  // namespace hc
