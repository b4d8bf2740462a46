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

// Where a template stands, for messages about an include that found nothing.
enum class TemplateState {
    Missing,  // no file of that name (or a name that cannot be a file name)
    Loading,  // being loaded: an include inside it leads back to it
    TooDeep,  // includes nest deeper than TemplateLibrary::kMaxNesting
    Failed,   // loaded with content errors
    Ready
};

class TemplateLibrary {
public:
    // Templates including templates stop here: deeper nesting is a content error.
    static constexpr int kMaxNesting = 16;
    // Objects one load may build, the templates it loads on the way included
    // (the largest scene builds a few hundred): an include tree that expands to
    // more is a content error, found before its copies are made.
    static constexpr std::size_t kMaxObjects = 100000;

    // What the load in progress may still build, and the files and includes
    // that led to the current one (for the message when it runs out). Loads
    // of templates started by a load draw from its budget.
    struct Budget {
        std::size_t left = kMaxObjects;
        std::vector<std::string> chain;  // "scenes/level1.json", then template names
        bool overrun = false;            // it ran out (and that was said)
    };
    [[nodiscard]] Budget* budget() const { return budget_; }
    // Makes `b` the budget of the loads to come (null: none in progress).
    void setBudget(Budget* b) { budget_ = b; }

    explicit TemplateLibrary(std::filesystem::path directory);
    ~TemplateLibrary();

    // The root objects of template `name`, loading it on first use; null when
    // there is no such template file or it failed to load (see state()).
    const std::vector<const SceneObject*>* roots(std::string_view name);
    // Whether a template file of that name exists (without loading it).
    [[nodiscard]] bool exists(std::string_view name) const;
    // What the last roots(name) found.
    [[nodiscard]] TemplateState state(std::string_view name) const;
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
    std::string tooDeep_;  // the name refused last for nesting too deep
    int nesting_ = 0;      // template loads in progress
    Budget* budget_ = nullptr;
};

}  // namespace hc
