#pragma once
// The game's debug log: every line is kept in memory (the scenario `log`
// query reads the lines since the current scene loaded) and echoed to stderr
// when echo is on (`--log`).
#include <string>
#include <string_view>
#include <vector>

namespace hc {

class Log {
public:
    // Appends one line; echoed to stderr when echo is on.
    void write(std::string_view line);
    // Marks the start of a scene: `sinceSceneLoad()` starts from here.
    void markSceneLoad();
    // All lines written since the last markSceneLoad(), joined with '\n'.
    [[nodiscard]] std::string sinceSceneLoad() const;
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    void setEcho(bool on) { echo_ = on; }
    void clear();

private:
    std::vector<std::string> lines_;
    std::size_t sceneStart_ = 0;
    bool echo_ = false;
};

// The program-wide log (lives as long as the program).
Log& gameLog();
// Shorthand for gameLog().write(line).
void debugLog(std::string_view line);

}  // namespace hc
