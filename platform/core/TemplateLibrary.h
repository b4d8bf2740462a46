#pragma once
// The templates under content/templates/NAME.json, loaded on first use into
// a scene that never runs; copies of them are made into the running scene.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ContentError.h"

namespace hc {

class Scene;
class SceneObject;

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path directory);
    ~TemplateLibrary();

    // The root objects of template `name`, loading it on first use; null when
    // there is no such template file or it failed to load.
    const std::vector<const SceneObject*>* roots(std::string_view name);
    // Problems found while loading template `name` (empty when fine).
    [[nodiscard]] const std::vector<ContentError>& errors(std::string_view name) const;
    // Names of every template file in the directory.
    [[nodiscard]] std::vector<std::string> names() const;
    [[nodiscard]] const std::filesystem::path& directory() const { return directory_; }

private:
    struct Entry {
        std::vector<const SceneObject*> roots;
        std::vector<ContentError> errors;
        bool loading = false;
        bool ok = false;
    };
    std::filesystem::path directory_;
    std::unique_ptr<Scene> store_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace hc
