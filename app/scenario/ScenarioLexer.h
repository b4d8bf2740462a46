#pragma once
// Splits one line of a scenario script into tokens: words separated by spaces
// or tabs, double-quoted tokens with \" and \\ escapes, and '#' starting a
// comment outside quotes where a word would start ('#' inside a word, as in
// @Tag#1, is part of it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

struct ScenarioToken {
    std::string text;     // the token with quotes removed and escapes resolved
    bool quoted = false;  // written in double quotes (a path or a literal, never a keyword)
    int column = 1;       // 1-based column of the token's first character
    friend bool operator==(const ScenarioToken&, const ScenarioToken&) = default;
};

class ScenarioLexer {
public:
    // Tokens of `line`; nullopt with `error` set ("column 7: unterminated quote ...") on bad input.
    [[nodiscard]] static std::optional<std::vector<ScenarioToken>> tokenize(std::string_view line, std::string& error);
    // `text` as it would be written in a script: quoted (with escapes) when it needs it.
    [[nodiscard]] static std::string quote(std::string_view text);
};

}  // namespace hc
