/*
 * Loads each template at most once into a private scene and hands out pointers to its root objects
 * from a cache of entries. A request goes through roots(), which answers from the cache or runs a
 * ContentLoader; that loader gets this library, so one load can start another inside it. state()
 * and errors() then read what the load recorded, without loading anything themselves.
 */
#include "platform/core/TemplateLibrary.h"

#include <algorithm>
#include <cctype>

#include "platform/core/ContentLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace hc {

TemplateLibrary::TemplateLibrary(std::filesystem::path directory)
    : directory_(std::move(directory)), store_(std::make_unique<Scene>(nullptr, "templates", -1, false)) {}

// Defined here because the header only forward-declares Scene, and destroying the unique_ptr needs
// the full type.
TemplateLibrary::~TemplateLibrary() = default;

static bool validName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
    return true;
}

const std::vector<const SceneObject*>* TemplateLibrary::roots(std::string_view name) {
    auto it = entries_.find(name);
    // A failed load is remembered too and isn't retried. An entry still loading has ok false, so a
    // template that includes itself gets null here instead of recursing.
    if (it != entries_.end()) return it->second.ok ? &it->second.roots : nullptr;
    // Names come from content and scenarios: never let one reach outside the directory.
    if (!validName(name)) return nullptr;
    const std::filesystem::path file = directory_ / (std::string(name) + ".json");
    std::error_code ec;
    // Something that is not a file (a pipe, a folder) is there: loading it says what.
    if (!std::filesystem::exists(file, ec)) return nullptr;
    // The outermost load sees 0, so sixteen loads can be open at once and a seventeenth is
    // refused.
    if (nesting_ >= kMaxNesting) {
        // Not remembered: the same template may well load from a shallower include.
        tooDeep_ = std::string(name);
        return nullptr;
    }
    // Nested loads may insert entries while this reference is held; std::map keeps it valid, which
    // a vector or a rehashing table of values would not promise.
    Entry& e = entries_[std::string(name)];
    e.loading = true;
    ++nesting_;
    if (budget_) budget_->chain.emplace_back(name);
    ContentLoader loader(this);
    std::vector<SceneObject*> built;
    const std::string label = "templates/" + std::string(name) + ".json";
    e.errors = loader.loadFile(*store_, file, label, &built);
    if (budget_) budget_->chain.pop_back();
    --nesting_;
    for (SceneObject* r : built) e.roots.push_back(r);
    e.loading = false;
    // One content error fails the whole template, even when some roots were built.
    e.ok = e.errors.empty() && !e.roots.empty();
    if (e.roots.empty() && e.errors.empty())
        e.errors.push_back({label, "/objects", "", "", "", "template has no objects", "add at least one object"});
    return e.ok ? &e.roots : nullptr;
}

bool TemplateLibrary::exists(std::string_view name) const {
    if (entries_.count(name)) return true;
    if (!validName(name)) return false;
    std::error_code ec;
    return std::filesystem::exists(directory_ / (std::string(name) + ".json"), ec);
}

TemplateState TemplateLibrary::state(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return name == tooDeep_ ? TemplateState::TooDeep : TemplateState::Missing;
    if (it->second.loading) return TemplateState::Loading;
    return it->second.ok ? TemplateState::Ready : TemplateState::Failed;
}

const std::vector<ContentError>& TemplateLibrary::errors(std::string_view name) const {
    static const std::vector<ContentError> none;
    auto it = entries_.find(name);
    return it == entries_.end() ? none : it->second.errors;
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(directory_, ec))
        if (f.path().extension() == ".json") out.push_back(f.path().stem().string());
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace hc
