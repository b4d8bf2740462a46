#pragma once
// The house style of content files, and `herocity check --format`: 2-space
// indent, keys in the order written, lists of numbers (vectors, colours) on
// one line, and any list or object that fits in 120 columns on one line.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

class ContentFormat {
public:
    static constexpr std::size_t kWidth = 120;  // columns a one-line list or object may reach

    // `text` in the house style, or none with `error` set (not JSON, nested
    // too deep, a string that is not UTF-8). The result ends with a newline.
    [[nodiscard]] static std::optional<std::string> format(std::string_view text, std::string& error);

    // Every content file of a content directory: catalogue.json and the JSON
    // files under scenes/, templates/ and animators/, sorted.
    [[nodiscard]] static std::vector<std::filesystem::path> contentFiles(const std::filesystem::path& dir);

    // Rewrites each file in the house style (atomically: a file is replaced
    // only by its complete new text). Prints one line per changed or failed
    // file and a summary; 0 when every file could be formatted, else 1.
    static int rewrite(const std::vector<std::filesystem::path>& files, std::ostream& out);
    // Files among `files` whose text differs from the house style.
    [[nodiscard]] static std::vector<std::filesystem::path> unformatted(const std::vector<std::filesystem::path>& files);
};

}  // namespace hc
