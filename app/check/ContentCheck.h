#pragma once
// `herocity check`: loads every scene of the catalogue, every template and
// every animator controller into throwaway scenes and lists every problem.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace hc {

class ContentCheck {
public:
    // `contentDir` is read; `shownDir` is how messages name it ("content" for the built-in one).
    ContentCheck(std::filesystem::path contentDir, std::string shownDir)
        : dir_(std::move(contentDir)), shown_(std::move(shownDir)) {}

    // Every problem, one line each (ContentError::toString() or a missing-file message).
    [[nodiscard]] std::vector<std::string> problems();
    // Prints the problems and a summary to `out`; 0 when all is clean, else 1.
    int run(std::ostream& out);

private:
    std::filesystem::path dir_;
    std::string shown_;
    int scenes_ = 0, templates_ = 0, controllers_ = 0;
};

}  // namespace hc
