#pragma once
// The game's build list, read from content/catalogue.json: scene index <->
// scene name <-> content file. Loads by index and by name both look here.
// An entry may also carry the scene's traits, "traits": {"killTarget": 10,
// "duel": true, ...}: what the game's rules differ by between scenes. The
// catalogue keeps them as values (a bool, a whole number, a text or a list of
// whole numbers); which traits exist and what they mean is the game's to say.
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Value.h"

namespace hc {

struct SceneEntry {
    int index;
    std::string name;                                  // "level1" ... "level15" at indices 3 ... 17
    std::string file;                                  // relative to the content directory
    std::map<std::string, Value, std::less<>> traits;  // by trait name
    // What the game derives from the traits, worked out on first use and kept
    // with the entry (an entry never changes once the catalogue is read).
    mutable std::any derived;
};

class SceneCatalogue {
public:
    // The catalogue's file, relative to the content directory.
    static constexpr const char* kFile = "catalogue.json";

    SceneCatalogue() = default;
    explicit SceneCatalogue(std::vector<SceneEntry> entries) : entries_(std::move(entries)) {}

    // Reads `contentDir`/catalogue.json, or the game's catalogue when the
    // folder has none (a folder of test scenes standing in for some of the
    // game's). Every problem goes to `errors`; the sound entries are kept, so
    // one bad line does not lose the others.
    static SceneCatalogue load(const std::filesystem::path& contentDir, std::vector<ContentError>& errors);
    // The same from JSON text; `label` names the source in errors.
    static SceneCatalogue fromText(std::string_view json, const std::string& label, std::vector<ContentError>& errors);

    [[nodiscard]] const SceneEntry* byIndex(int index) const;
    [[nodiscard]] const SceneEntry* byName(std::string_view name) const;
    [[nodiscard]] const std::vector<SceneEntry>& entries() const { return entries_; }
    [[nodiscard]] int size() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<SceneEntry> entries_;
};

}  // namespace hc
