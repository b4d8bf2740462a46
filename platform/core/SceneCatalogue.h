#pragma once
// The game's build list: scene index <-> scene name <-> content file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

struct SceneEntry {
    int index;
    std::string name;  // "level1" ... "level15" at indices 3 ... 17
    std::string file;  // relative to the content directory
};

class SceneCatalogue {
public:
    // The twenty scenes of the game.
    static const SceneCatalogue& game();
    explicit SceneCatalogue(std::vector<SceneEntry> entries) : entries_(std::move(entries)) {}

    [[nodiscard]] const SceneEntry* byIndex(int index) const;
    [[nodiscard]] const SceneEntry* byName(std::string_view name) const;
    [[nodiscard]] const std::vector<SceneEntry>& entries() const { return entries_; }
    [[nodiscard]] int size() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<SceneEntry> entries_;
};

}  // namespace hc
