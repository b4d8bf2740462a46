/*
 * Turns the tokens of a scenario line into targets and expressions, and checks the shape of a
 * command before it is run. parseTarget builds on parseAtom, which uses splitIndex and
 * isIdentifier; parseExpression cuts a line at its comparison operator. These functions keep no
 * state and touch no world, so a target that parses may still name nothing. The parse functions
 * return nullopt and fill error on bad input, while checkCommand returns the message itself, empty
 * when the command is well formed. Whether a token was quoted matters throughout: quoted text is
 * never an operator or a command word.
 */
#include "app/ScenarioParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace hc {

namespace {

// Splits "text#k" into text and k; false when '#' is followed by anything but digits.
bool splitIndex(const std::string& in, std::string& text, int& index, std::string& error) {
    // "Coin#2" gives the text "Coin" and index 2; "Coin" alone gives index -1, which stands for no
    // index written. An empty text, as in "#2", passes here and is left for the caller to refuse.
    const auto hash = in.find('#');
    if (hash == std::string::npos) {
        text = in;
        index = -1;
        return true;
    }
    text = in.substr(0, hash);
    const std::string digits = in.substr(hash + 1);
    int k = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // The whole rest must be used up, so "1#2" and "2x" fail; a number too large for int fails
    // through ec, and "-1" parses but is refused by the sign test.
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || k < 0) {
        error = "\"" + in + "\": after '#' comes the index counting from 0 (like " + text + "#0)";
        return false;
    }
    index = k;
    return true;
}

// One row of the command table: checkCommand takes the argument limits and the usage text of its
// messages from here.
struct CommandShape {
    const char* name;
    int min, max;  // argument tokens after the command word (max -1: any)
    const char* usage;
};

// The limits are only a first filter: spawn allows 4 to 6 here, yet 5 arguments are refused later
// in checkCommand. The unknown-command message lists the names in this order.
const CommandShape kCommands[] = {
    {"platform", 1, 1, "platform android|desktop"},
    {"screen", 2, 2, "screen W H"},
    {"prefs", 2, 3, "prefs set KEY INT | prefs delete KEY"},
    {"load", 1, 1, "load INDEX"},
    {"frames", 1, 1, "frames N"},
    {"seconds", 1, 1, "seconds S"},
    {"until", 1, -1, "until EXPR [within S]"},
    {"press", 1, -1, "press OPERATION [ARG...]"},
    {"call", 1, -1, "call [TARGET] Class.operation [ARG...]"},
    {"start", 1, 3, "start [TARGET] Class.sequence"},
    {"joystick", 3, 3, "joystick NAME X Y"},
    {"release", 1, 1, "release NAME"},
    {"key", 1, 1, "key back"},
    {"tap", 1, 2, "tap X Y | tap TARGET"},
    {"touch", 4, 4, "touch ID began|moved|stationary|ended X Y"},
    {"tilt", 3, 3, "tilt X Y Z"},
    {"set", 2, -1, "set flag Owner.field VALUE | set [TARGET] Class.field VALUE | set TARGET position X Y Z | "
                   "set TARGET rotation X Y Z | set TARGET active true|false | set [TARGET] Class enabled true|false | "
                   "set timescale V"},
    {"ads", 2, 2, "ads fill yes|no"},
    {"let", 2, -1, "let NAME QUERY"},
    {"spawn", 4, 6, "spawn TEMPLATE X Y Z [as NAME]"},
    {"contact", 2, 2, "contact A B"},
    {"uncontact", 2, 2, "uncontact A B"},
    {"trigger", 2, 2, "trigger A B"},
    {"hit", 2, 2, "hit A B"},
    {"expect", 1, -1, "expect EXPR"},
    {"print", 1, -1, "print EXPR"},
    {"hash", 0, 0, "hash"},
    {"content", 1, 1, "content DIR"},
};

}  // namespace

// The casts to unsigned char are needed because isalpha and isalnum are undefined for negative
// char values. "_x1" passes; "1x" and the empty string do not.
bool ScenarioParser::isIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The first character picks the kind, but quoting comes first: a quoted "@Player" is an object
// path, not a tag. Only tags and classes can carry an index; in a path or an =NAME a '#' is part
// of the text.
std::optional<TargetAtom> ScenarioParser::parseAtom(const ScenarioToken& token, std::string& error) {
    TargetAtom a;
    const std::string& t = token.text;
    if (token.quoted || (!t.empty() && t[0] == '/')) {
        a.kind = TargetAtom::Kind::Path;
        a.text = t;
        while (!a.text.empty() && a.text.front() == '/') a.text.erase(0, 1);
        if (a.text.empty()) {
            error = "empty object path (write the names from a root object: \"Root/Child\")";
            return std::nullopt;
        }
        return a;
    }
    if (t.empty()) {
        error = "empty target";
        return std::nullopt;
    }
    if (t[0] == '@') {
        a.kind = TargetAtom::Kind::Tag;
        // The '@' is cut off before the split, so "@Enemy#1" gives the tag Enemy and index 1.
        if (!splitIndex(t.substr(1), a.text, a.index, error)) return std::nullopt;
        if (a.text.empty()) {
            error = "\"" + t + "\": a tag name follows '@' (like @Player)";
            return std::nullopt;
        }
        return a;
    }
    if (t[0] == '=') {
        a.kind = TargetAtom::Kind::Name;
        a.text = t.substr(1);
        if (a.text.empty()) {
            error = "\"" + t + "\": an object name follows '=' (like =Hero)";
            return std::nullopt;
        }
        return a;
    }
    a.kind = TargetAtom::Kind::Class;
    std::string head = t;
    // The cut is at the first dot and the index belongs to the class part: "Door#1.open" gives
    // class Door, index 1, field open. "A.b.c" fails because "b.c" is not an identifier.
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
        error = "\"" + t + "\" is not a target (write @Tag, @Tag#k, \"a/b/c\", /a/b/c, =NAME, Class, Class#k or "
                "Class.field)";
        return std::nullopt;
    }
    return a;
}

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
    // The second word may still name a field, as in "@Player Hero.speed", but not an index, since
    // the first word already says which object is meant.
    if (second->kind != TargetAtom::Kind::Class || second->index >= 0) {
        error = "\"" + form.written + "\": after the object comes a class name (like @Player HeroController)";
        return std::nullopt;
    }
    form.on = *first;
    form.main = *second;
    return form;
}

// Being unquoted is what makes a token an operator, so a script can compare with the text
// "contains" or "==" by quoting it.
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

// "scene == 3" gives the query "scene", the operator Eq and the value "3". Without an operator
// every token belongs to the query and the value stays empty.
std::optional<Expression> ScenarioParser::parseExpression(std::span<const ScenarioToken> tokens, std::string& error) {
    Expression e;
    std::size_t i = 0;
    while (i < tokens.size() && operatorOf(tokens[i]) == CompareOp::None) ++i;
    e.query.assign(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(i));
    if (e.query.empty()) {
        error = "the expression has no query before the operator (like: expect scene == 3)";
        return std::nullopt;
    }
    // This return must come before the next line, which would otherwise read past the last token.
    if (i == tokens.size()) return e;
    e.op = operatorOf(tokens[i]);
    e.value.assign(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.end());
    if (e.value.empty()) {
        error = std::string("a value is missing after \"") + operatorText(e.op) + "\"";
        return std::nullopt;
    }
    // The first loop stopped at the first operator, so a second one can only be among the value
    // tokens.
    for (const ScenarioToken& t : e.value)
        if (operatorOf(t) != CompareOp::None) {
            error = "a second operator \"" + t.text + "\" (one comparison per expression; quote it if it is text)";
            return std::nullopt;
        }
    return e;
}

// An empty result means the line may run, and a line without tokens passes too. Argument texts
// such as numbers and targets are not parsed here.
std::string ScenarioParser::checkCommand(const std::vector<ScenarioToken>& tokens) {
    if (tokens.empty()) return {};
    const std::string& word = tokens[0].text;
    const CommandShape* shape = nullptr;
    for (const CommandShape& s : kCommands)
        if (!tokens[0].quoted && word == s.name) shape = &s;
    if (!shape) {
        std::string names;
        for (const CommandShape& s : kCommands) names += std::string(names.empty() ? "" : ", ") + s.name;
        return "unknown command \"" + word + "\" (commands: " + names + ")";
    }
    const int args = static_cast<int>(tokens.size()) - 1;
    if (args < shape->min || (shape->max >= 0 && args > shape->max))
        return "\"" + word + "\" takes " +
               (shape->min == shape->max ? std::to_string(shape->min)
                : shape->max < 0         ? "at least " + std::to_string(shape->min)
                                         : std::to_string(shape->min) + " to " + std::to_string(shape->max)) +
               " argument(s), got " + std::to_string(args) + " (usage: " + shape->usage + ")";
    // Counts from the command word, so arg(1) is the first argument. There is no bounds check: the
    // table's minimum has to cover each index read below, or the argument count has to be tested
    // first.
    const auto arg = [&](std::size_t i) -> const std::string& { return tokens[i].text; };
    if (word == "prefs") {
        if (arg(1) == "set" && args == 3) return {};
        if (arg(1) == "delete" && args == 2) return {};
        return std::string("bad prefs command (usage: ") + shape->usage + ")";
    }
    if (word == "key" && arg(1) != "back") return "unknown key \"" + arg(1) + "\" (the only key is: back)";
    if (word == "ads" && (arg(1) != "fill" || (arg(2) != "yes" && arg(2) != "no")))
        return std::string("bad ads command (usage: ") + shape->usage + ")";
    if (word == "platform" && arg(1) != "android" && arg(1) != "desktop")
        return "unknown platform \"" + arg(1) + "\" (write android or desktop)";
    // The count is tested before arg(5) is read, because with 4 or 5 arguments that token may not
    // exist or be the last one.
    if (word == "spawn" && args != 4 && !(args == 6 && arg(5) == "as"))
        return std::string("bad spawn command (usage: ") + shape->usage + ")";
    if (word == "let" && (tokens[1].quoted || !isIdentifier(arg(1))))
        return "\"" + arg(1) + "\" is not a name for let (letters, digits and '_')";
    return {};
}

// Joins the tokens with single spaces for messages, putting back the quotes and the backslashes
// before '"' and '\', so a quoted path still looks different from a bare word.
std::string ScenarioParser::written(std::span<const ScenarioToken> tokens) {
    std::string out;
    for (const ScenarioToken& t : tokens) {
        if (!out.empty()) out += ' ';
        out += t.quoted ? "\"" + [&] {
            std::string s;
            for (char c : t.text) {
                if (c == '"' || c == '\\') s += '\\';
                s += c;
            }
            return s;
        }() + "\""
                        : t.text;
    }
    return out;
}

}  // namespace hc
