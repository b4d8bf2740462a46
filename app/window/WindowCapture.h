#pragma once
// The window's picture as a PNG file.
#include <filesystem>
#include <string>

namespace hc {

class WindowCapture {
public:
    // Reads the back buffer of the current OpenGL context (`width` x `height`
    // drawable pixels, after drawing and before the swap) and writes it to
    // `file` as an 8-bit RGB PNG. False with `error` set when it cannot be written.
    static bool writePng(const std::filesystem::path& file, int width, int height, std::string& error);
};

}  // namespace hc
