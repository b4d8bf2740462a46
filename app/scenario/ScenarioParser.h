#pragma once
// The grammar of scenario lines above the tokens: targets (which object or
// component a command names), expressions (a query with an optional
// comparison) and the shape of each command (its name and argument count).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/ScenarioLexer.h"

namespace hc {

// One written target word: @Tag[#k], a path, =NAME, or Class[#k][.field].
struct TargetAtom {
    enum class Kind { Tag, Path, Name, Class };
    Kind kind = Kind::Path;
    std::string text;   // tag, path ("a/b/c"), name or class name
    int index = -1;     // #k (counting from 0); -1: the first (tag) or the only one (class)
    std::string field;  // Class.field: the field of that component
    friend bool operator==(const TargetAtom&, const TargetAtom&) = default;
};

// A whole target: a single atom, or "TARGET Class[.field]" (`on` is the object part).
struct TargetForm {
    std::optional<TargetAtom> on;
    TargetAtom main;
    std::string written;  // as written in the script
};

enum class CompareOp { None, Eq, Ne, Lt, Le, Gt, Ge, Approx, Contains };

// QUERY [OP VALUE...]
struct Expression {
    std::vector<ScenarioToken> query;
    CompareOp op = CompareOp::None;
    std::vector<ScenarioToken> value;
};

class ScenarioParser {
public:
    // One atom from a token; nullopt with `error` when it is not a target.
    [[nodiscard]] static std::optional<TargetAtom> parseAtom(const ScenarioToken& token, std::string& error);
    // A target from one or two tokens; nullopt with `error` when malformed.
    [[nodiscard]] static std::optional<TargetForm> parseTarget(std::span<const ScenarioToken> tokens,
                                                               std::string& error);
    // QUERY [OP VALUE]; nullopt with `error` when the query or the value is missing.
    [[nodiscard]] static std::optional<Expression> parseExpression(std::span<const ScenarioToken> tokens,
                                                                   std::string& error);
    // Checks the command word and its argument count; "" when fine, else why (with the usage).
    [[nodiscard]] static std::string checkCommand(const std::vector<ScenarioToken>& tokens);
    // The operator a token spells (CompareOp::None when it is not one; quoted tokens never are).
    [[nodiscard]] static CompareOp operatorOf(const ScenarioToken& token);
    [[nodiscard]] static const char* operatorText(CompareOp op);
    // Tokens joined by single spaces, quoted ones re-quoted: the text as written, normalised.
    [[nodiscard]] static std::string written(std::span<const ScenarioToken> tokens);
    // `message` fit for one output line: every word longer than 80 characters
    // is cut to its start and its length ("aaaa...(5000 characters)"), and a
    // message still longer than 1000 characters keeps its start and its end
    // (where the fix is said).
    [[nodiscard]] static std::string clipped(std::string_view message);
    // An identifier: a letter or '_' then letters, digits or '_'.
    [[nodiscard]] static bool isIdentifier(const std::string& s);
};

}  // namespace hc
