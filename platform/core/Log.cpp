/*
 * Stores log lines in one growing vector and remembers the index where the current scene's lines
 * begin.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace hc {

void Log::write(std::string_view line) {
    lines_.emplace_back(line);
    if (echo_) std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(line.size()), line.data());
}

void Log::markSceneLoad() { sceneStart_ = lines_.size(); }

std::string Log::sinceSceneLoad() const {
    std::string out;
    for (std::size_t i = sceneStart_; i < lines_.size(); ++i) {
        if (!out.empty()) out += '\n';
        out += lines_[i];
    }
    return out;
}

void Log::clear() {
    lines_.clear();
    // Left at its old value, it would point past the emptied vector and hide the next lines.
    sceneStart_ = 0;
}

Log& gameLog() {
    static Log log;
    return log;
}

void debugLog(std::string_view line) { gameLog().write(line); }

}  // namespace hc
