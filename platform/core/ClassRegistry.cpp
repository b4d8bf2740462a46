#include "platform/core/ClassRegistry.h"

#include "platform/core/ContentChecks.h"
#include "platform/core/ContentError.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace hc {

const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const OperationInfo* ClassInfo::operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}
const SequenceInfo* ClassInfo::sequence(std::string_view n) const {
    for (const auto& s : sequences)
        if (s.name == n) return &s;
    return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

namespace {

// The needs of `fields` on one component, as problems.
void checkNeeds(const std::vector<FieldInfo>& fields, const Component& c, std::vector<ContentError>& out) {
    for (const FieldInfo& f : fields) {
        if (f.need.what.empty()) continue;
        const Value v = f.get(c);
        const SceneObject* target = v.is<ObjectRef>() ? v.as<ObjectRef>().get() : nullptr;
        if (const SceneObject* o = checks::require(c, out, f.name, target, f.need.what); o && !f.need.carries.empty())
            checks::requireComponent(c, out, f.name, *o, f.need.carries, f.need.carriesWhy);
    }
}

}  // namespace

void ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
    if (byName_.count(info->name)) {
        std::fprintf(stderr, "component class %s registered twice: keep one registration\n", info->name.c_str());
        std::abort();
    }
    const bool needs = std::any_of(info->fields.begin(), info->fields.end(),
                                   [](const FieldInfo& f) { return !f.need.what.empty(); });
    if (needs) {
        auto own = std::move(info->check);
        info->check = [fields = info->fields, own](const Component& c, std::vector<ContentError>& out) {
            checkNeeds(fields, c, out);
            if (own) own(c, out);
        };
    }
    byType_[info->typeKey] = info.get();
    std::string key = info->name;
    byName_.emplace(std::move(key), std::move(info));
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::findByType(const void* key) const {
    auto it = byType_.find(key);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::all() const {
    std::vector<const ClassInfo*> out;
    for (const auto& [_, c] : byName_) out.push_back(c.get());
    return out;
}

std::string ClassRegistry::suggest(std::string_view name) const {
    std::vector<std::string> names;
    names.reserve(byName_.size());
    for (const auto& [n, _] : byName_) names.push_back(n);
    return closestName(name, names);
}

std::string registeredClassName(const void* key) {
    const ClassInfo* c = ClassRegistry::instance().findByType(key);
    return c ? c->name : std::string();
}

void classNotRegistered(const char* typeName) {
    std::fprintf(stderr, "component type %s is not registered: add a hc::Registration for it\n", typeName);
    std::abort();
}

}  // namespace hc
