#pragma once
// The files the program is given to read (content, scenarios, session
// records) are regular files, or links to one. A directory, a named pipe, a
// device or a socket is refused at once, with its path and what was wanted:
// it is never opened in a way that could wait for a writer, and never read
// without end.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hc {

class RegularFile {
public:
    // Larger files are refused (no content file, scenario or record comes near it).
    static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

    // Why `file` cannot be read as `what` (e.g. "a scenario file"): "'P' is a
    // directory; a scenario file must be a regular file", "'P' does not exist";
    // empty when it is a regular file.
    [[nodiscard]] static std::string problem(const std::filesystem::path& file, std::string_view what);
    // The whole of `file`; nullopt with `error` set (the path, what it is and
    // what was wanted, or why it cannot be read) otherwise.
    static std::optional<std::string> read(const std::filesystem::path& file, std::string_view what, std::string& error,
                                           std::size_t maxBytes = kMaxBytes);
    // "a directory", "a named pipe", "a character device" ...: what stands at
    // a path that is no regular file.
    [[nodiscard]] static std::string kindOf(std::filesystem::file_type type);
};

}  // namespace hc
