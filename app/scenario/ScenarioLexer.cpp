/*
 * Cuts one script line into tokens in a single pass from left to right, and can write a text back
 * in script form. One cursor runs through the whole of tokenize, and each kind of token leaves it
 * just past its own end. The first error abandons the line, so a caller gets either all its tokens
 * or none. The quote method adds the same two escapes that tokenize resolves.
 */
#include "app/scenario/ScenarioLexer.h"

namespace hc {

// A blank or comment-only line gives an empty vector, not nullopt, and error is left untouched on
// success. For example, press "a b" #x gives two tokens, press at column 1 and a b at column 7.
std::optional<std::vector<ScenarioToken>> ScenarioLexer::tokenize(std::string_view line, std::string& error) {
    std::vector<ScenarioToken> out;
    // A message stops at a NUL byte: say so before one could reach a message.
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
        error = "column " + std::to_string(nul + 1) +
                ": a NUL byte, which a scenario cannot hold (remove it; a scenario is a text file)";
        return std::nullopt;
    }
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '#') break;
        ScenarioToken t;
        // Taken before the opening quote is skipped, so the column of a quoted token is that of
        // its quote. It counts bytes, so a multi-byte character earlier in the line moves it by
        // more than one.
        t.column = static_cast<int>(i) + 1;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char d = line[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == '\\') {
                    // The bound test comes first, so a backslash as the last character is reported
                    // as an unknown escape instead of reading past the line.
                    if (i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                        t.text += line[i + 1];
                        i += 2;
                        continue;
                    }
                    error = "column " + std::to_string(i + 1) +
                            ": unknown escape in quotes (only \\\" and \\\\ are allowed; write \\\\ for a backslash)";
                    return std::nullopt;
                }
                t.text += d;
                ++i;
            }
            if (!closed) {
                error = "column " + std::to_string(t.column) + ": unterminated quote (add the closing \")";
                return std::nullopt;
            }
            // A '#' may follow the quote directly and then starts a comment, because the outer
            // loop sees it where a word would start.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '#' && line[i] != '\r') {
                error = "column " + std::to_string(i + 1) + ": text right after a closing quote (add a space)";
                return std::nullopt;
            }
        } else {
            // '#' inside a word belongs to it (@Tag#1, Class#0); only at a word's start does it begin a comment.
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '\n') {
                if (line[i] == '"') {
                    error = "column " + std::to_string(i + 1) +
                            ": quote inside a word (quote the whole token: \"like this\")";
                    return std::nullopt;
                }
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Empty text must be quoted, or it would vanish from the line instead of being an empty token. A
// '#' anywhere forces quotes, although tokenize needs them only when it comes first.
std::string ScenarioLexer::quote(std::string_view text) {
    bool plain = !text.empty();
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '#') plain = false;
    if (plain) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace hc
