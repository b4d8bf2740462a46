#include "platform/core/SceneCatalogue.h"

namespace hc {

const SceneCatalogue& SceneCatalogue::game() {
    static const SceneCatalogue catalogue = [] {
        std::vector<SceneEntry> e;
        e.push_back({0, "mainmenu", "scenes/mainmenu.json"});
        e.push_back({1, "selection", "scenes/selection.json"});
        e.push_back({2, "levelselection", "scenes/levelselection.json"});
        for (int n = 1; n <= 15; ++n)
            e.push_back({n + 2, "level" + std::to_string(n), "scenes/level" + std::to_string(n) + ".json"});
        e.push_back({18, "story2", "scenes/story2.json"});
        e.push_back({19, "story3", "scenes/story3.json"});
        e.push_back({20, "aircombat1", "scenes/aircombat1.json"});
        e.push_back({21, "aircombat2", "scenes/aircombat2.json"});
        return SceneCatalogue(std::move(e));
    }();
    return catalogue;
}

const SceneEntry* SceneCatalogue::byIndex(int index) const {
    for (const auto& e : entries_)
        if (e.index == index) return &e;
    return nullptr;
}

const SceneEntry* SceneCatalogue::byName(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace hc
