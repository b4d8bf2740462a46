/*
 * Gives tokens their meaning as targets, expressions and commands, working on the text alone and
 * never looking at the running game. parseTarget calls parseAtom once per token, parseExpression
 * cuts its tokens at the first operator that operatorOf recognises, and checkCommand holds a line
 * against the command table. The parsing methods return nullopt and set the error, whereas
 * checkCommand returns the message itself, empty when the line is acceptable. The remaining
 * methods prepare text for messages.
 */
#include "app/scenario/ScenarioParser.h"

#include "app/scenario/ScenarioCommands.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace hc {

namespace {

// Splits "text#k" into text and k; false when '#' is followed by anything but digits.
bool splitIndex(const std::string& in, std::string& text, int& index, std::string& error) {
    // An index of -1 means that none was written, which is different from "#0", the first match.
    const auto hash = in.find('#');
    if (hash == std::string::npos) {
        text = in;
        index = -1;
        return true;
    }
    text = in.substr(0, hash);
    const std::string digits = in.substr(hash + 1);
    int k = 0;
    // Reading must stop exactly at the end, so "3x" and "1#2" fail, and a number too large for int
    // sets ec. The sign test is needed because from_chars accepts a minus.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || k < 0) {
        error = "\"" + in + "\": after '#' comes the index counting from 0 (like " + text + "#0)";
        return false;
    }
    index = k;
    return true;
}

}  // namespace

// Shortens in two stages: first each overlong word, then the message as a whole if it is still too
// long. A word of 200 bytes becomes its first 60 followed by "...(200 characters)". Sizes are
// counted in bytes, and spaces and line breaks between words are kept.
std::string ScenarioParser::clipped(std::string_view message) {
    constexpr std::size_t kLongWord = 80, kKeep = 60, kLongMessage = 1000, kHead = 700, kTail = 250;
    std::string out;
    std::size_t i = 0;
    while (i < message.size()) {
        std::size_t end = i;
        while (end < message.size() && message[end] != ' ' && message[end] != '\n') ++end;
        const std::string_view word = message.substr(i, end - i);
        if (word.size() > kLongWord) {
            // Cut at a character boundary: never inside a UTF-8 sequence.
            std::size_t keep = kKeep;
            while (keep > 0 && (static_cast<unsigned char>(word[keep]) & 0xC0) == 0x80) --keep;
            out += std::string(word.substr(0, keep)) + "...(" + std::to_string(word.size()) + " characters)";
        } else {
            out += word;
        }
        if (end < message.size()) out += message[end];
        i = end + 1;
    }
    if (out.size() > kLongMessage) {
        // The start of the tail moves forward and the end of the head moves back, so neither cut
        // splits a UTF-8 character. For 1200 plain bytes the tail starts at 950 and the head ends
        // at 700, which leaves out 250.
        std::size_t tail = out.size() - kTail;
        while (tail < out.size() && (static_cast<unsigned char>(out[tail]) & 0xC0) == 0x80) ++tail;
        std::size_t head = kHead;
        while (head > 0 && (static_cast<unsigned char>(out[head]) & 0xC0) == 0x80) --head;
        out = out.substr(0, head) + " ...(" + std::to_string(tail - head) + " characters left out)... " +
              out.substr(tail);
    }
    return out;
}

// The first character is tested separately because a digit may not lead. The casts matter: passing
// a negative char to the cctype functions is undefined.
bool ScenarioParser::isIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The order of the tests decides the kind: quoted words and a leading slash first, then '@' and
// '=', and whatever is left must be a class. The same word can therefore mean two things: Hero is
// a class, while "Hero" in quotes is a path.
std::optional<TargetAtom> ScenarioParser::parseAtom(const ScenarioToken& token, std::string& error) {
    TargetAtom a;
    const std::string& t = token.text;
    // A quoted "=NAME" is a name with spaces in it; any other quoted word is a path.
    const bool quotedName = token.quoted && !t.empty() && t[0] == '=';
    if (!quotedName && (token.quoted || (!t.empty() && t[0] == '/'))) {
        a.kind = TargetAtom::Kind::Path;
        a.text = t;
        while (!a.text.empty() && a.text.front() == '/') a.text.erase(0, 1);
        if (a.text.empty()) {
            error = "empty object path (write the names from a root object: \"Root/Child\")";
            return std::nullopt;
        }
        return a;
    }
    // An empty quoted token has already been refused as an empty path, so only an unquoted one
    // gets here.
    if (t.empty()) {
        error = "empty target";
        return std::nullopt;
    }
    if (t[0] == '@') {
        a.kind = TargetAtom::Kind::Tag;
        // The '@' is removed first, so "@Tag#1" gives the text Tag and index 1. The tag itself is
        // not held to identifier rules.
        if (!splitIndex(t.substr(1), a.text, a.index, error)) return std::nullopt;
        if (a.text.empty()) {
            error = "\"" + t + "\": a tag name follows '@' (like @Player)";
            return std::nullopt;
        }
        return a;
    }
    if (t[0] == '=') {
        a.kind = TargetAtom::Kind::Name;
        // The rest is taken whole, so =Hero#2 looks for an object named "Hero#2" and sets no
        // index.
        a.text = t.substr(1);
        if (a.text.empty()) {
            error = "\"" + t + "\": an object name follows '=' (like =Hero)";
            return std::nullopt;
        }
        return a;
    }
    a.kind = TargetAtom::Kind::Class;
    std::string head = t;
    // The field is split off before the index, so in "Class#1.field" the index is read from
    // "Class#1". Only the first dot separates; a second one stays in the field and makes it fail
    // isIdentifier.
    const auto dot = t.find('.');
    if (dot != std::string::npos) {
        head = t.substr(0, dot);
        a.field = t.substr(dot + 1);
        if (!isIdentifier(a.field)) {
            error = "\"" + t + "\": a field name follows the '.' (like GameDialogs.success)";
            return std::nullopt;
        }
    }
    if (!splitIndex(head, a.text, a.index, error)) return std::nullopt;
    if (!isIdentifier(a.text)) {
        error = "\"" + t +
                "\" is not a target (write @Tag, @Tag#k, \"a/b/c\", /a/b/c, =NAME, Class, Class#k or "
                "Class.field)";
        return std::nullopt;
    }
    return a;
}

// One token fills main only. With two, as in @Player HeroController, the object goes into on and
// the class into main, so main holds the last word in both forms.
std::optional<TargetForm> ScenarioParser::parseTarget(std::span<const ScenarioToken> tokens, std::string& error) {
    if (tokens.empty()) {
        error = "a target is missing (write @Tag, \"a/b/c\", =NAME, Class or Class.field)";
        return std::nullopt;
    }
    if (tokens.size() > 2) {
        error = "\"" + written(tokens) + "\" is not one target (a target is one word, or an object and a class)";
        return std::nullopt;
    }
    TargetForm form;
    form.written = written(tokens);
    auto first = parseAtom(tokens[0], error);
    if (!first) return std::nullopt;
    if (tokens.size() == 1) {
        form.main = *first;
        return form;
    }
    auto second = parseAtom(tokens[1], error);
    if (!second) return std::nullopt;
    // An index is refused on the second word, but a field is allowed there, as in @Player
    // HeroController.speed. The first word may be of any kind.
    if (second->kind != TargetAtom::Kind::Class || second->index >= 0) {
        error = "\"" + form.written + "\": after the object comes a class name (like @Player HeroController)";
        return std::nullopt;
    }
    form.on = *first;
    form.main = *second;
    return form;
}

// A quoted token is never an operator, which lets a script compare with text such as "==" or
// "contains". None serves as the answer for every other word, and parseExpression uses it to find
// where the query ends.
CompareOp ScenarioParser::operatorOf(const ScenarioToken& token) {
    if (token.quoted) return CompareOp::None;
    const std::string& t = token.text;
    if (t == "==") return CompareOp::Eq;
    if (t == "!=") return CompareOp::Ne;
    if (t == "<") return CompareOp::Lt;
    if (t == "<=") return CompareOp::Le;
    if (t == ">") return CompareOp::Gt;
    if (t == ">=") return CompareOp::Ge;
    if (t == "~=") return CompareOp::Approx;
    if (t == "contains") return CompareOp::Contains;
    return CompareOp::None;
}

// The reverse of operatorOf, so a new operator has to be added to both.
const char* ScenarioParser::operatorText(CompareOp op) {
    switch (op) {
        case CompareOp::None: return "";
        case CompareOp::Eq: return "==";
        case CompareOp::Ne: return "!=";
        case CompareOp::Lt: return "<";
        case CompareOp::Le: return "<=";
        case CompareOp::Gt: return ">";
        case CompareOp::Ge: return ">=";
        case CompareOp::Approx: return "~=";
        case CompareOp::Contains: return "contains";
    }
    return "";
}

// For "scene == 3" the scan stops at i = 1, giving the query scene, the operator Eq and the value
// 3. The query and the value may each span several tokens, and neither is interpreted here.
std::optional<Expression> ScenarioParser::parseExpression(std::span<const ScenarioToken> tokens, std::string& error) {
    Expression e;
    std::size_t i = 0;
    while (i < tokens.size() && operatorOf(tokens[i]) == CompareOp::None) ++i;
    e.query.assign(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(i));
    if (e.query.empty()) {
        error = "the expression has no query before the operator (like: expect scene == 3)";
        return std::nullopt;
    }
    // A query without an operator is a complete expression, so this is a success with no value.
    if (i == tokens.size()) return e;
    e.op = operatorOf(tokens[i]);
    // The extra one steps over the operator. If the operator is the last token the range is empty,
    // which the next test reports.
    e.value.assign(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.end());
    if (e.value.empty()) {
        error = std::string("a value is missing after \"") + operatorText(e.op) + "\"";
        return std::nullopt;
    }
    for (const ScenarioToken& t : e.value)
        if (operatorOf(t) != CompareOp::None) {
            error = "a second operator \"" + t.text + "\" (one comparison per expression; quote it if it is text)";
            return std::nullopt;
        }
    return e;
}

// Blank and comment-only lines arrive without tokens and pass. A quoted first word is never looked
// up, so it is reported as unknown even if it spells a command.
std::string ScenarioParser::checkCommand(const std::vector<ScenarioToken>& tokens) {
    if (tokens.empty()) return {};
    const std::string& word = tokens[0].text;
    const ScenarioCommand* command = tokens[0].quoted ? nullptr : findScenarioCommand(word);
    if (!command) {
        std::string names;
        for (const ScenarioCommand& c : scenarioCommands()) names += std::string(names.empty() ? "" : ", ") + c.name;
        return "unknown command \"" + word + "\" (commands: " + names + ")";
    }
    const int args = static_cast<int>(tokens.size()) - 1;
    // A negative max means no upper limit, so it has to be ruled out before the count is compared
    // with it.
    if (args < command->min || (command->max >= 0 && args > command->max))
        return "\"" + word + "\" takes " +
               (command->min == command->max ? std::to_string(command->min)
                : command->max < 0           ? "at least " + std::to_string(command->min)
                                             : std::to_string(command->min) + " to " + std::to_string(command->max)) +
               " argument(s), got " + std::to_string(args) + " (usage: " + command->usage + ")";
    // Must stay after the count test, because the checks index their arguments on the strength of
    // the row's minimum. The command word is dropped, so their a[0] is the first argument.
    if (command->check) return command->check(std::span<const ScenarioToken>(tokens).subspan(1), *command);
    return {};
}

// Tokens are joined by single spaces, whatever spacing the line had. Quotes return exactly where
// they were written, not where the text seems to need them as in ScenarioLexer::quote, since a
// quoted word and a bare one are parsed differently.
std::string ScenarioParser::written(std::span<const ScenarioToken> tokens) {
    std::string out;
    for (const ScenarioToken& t : tokens) {
        if (!out.empty()) out += ' ';
        out += t.quoted ? "\"" +
                              [&] {
                                  std::string s;
                                  for (char c : t.text) {
                                      if (c == '"' || c == '\\') s += '\\';
                                      s += c;
                                  }
                                  return s;
                              }() +
                              "\""
                        : t.text;
    }
    return out;
}

}  // namespace hc
