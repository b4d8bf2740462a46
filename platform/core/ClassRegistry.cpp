/*
 * Keeps one ClassInfo per component class, found by name or by type key, and builds up the content
 * check each class runs. A registration hands its filled ClassInfo to add, which layers the check:
 * field needs first, then the class's own check, then companion rules. A companion rule whose host
 * has not registered yet waits in waiting_, so the order in which static registrations run does
 * not decide which rules apply. The registry owns the infos and removes none, so pointers from the
 * lookups stay valid.
 */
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
    // Built on first use, because registrations in other translation units call this during static
    // initialisation.
    static ClassRegistry registry;
    return registry;
}

namespace {

// The needs of `fields` on one component, as problems.
void checkNeeds(const std::vector<FieldInfo>& fields, const Component& c, std::vector<ContentError>& out) {
    for (const FieldInfo& f : fields)
        for (const FieldNeed& need : f.needs) {
            if (need.what.empty() || !need.scenes(c)) continue;
            const Value v = f.get(c);
            // A value that is not an ObjectRef counts as an unset reference and goes to require as
            // null.
            const SceneObject* target = v.is<ObjectRef>() ? v.as<ObjectRef>().get() : nullptr;
            // The component is looked for only on an object that require hands back, so an unset
            // reference is not also reported for what it should carry.
            if (const SceneObject* o = checks::require(c, out, f.name, target, need.what); o && !need.carries.empty())
                checks::requireComponent(c, out, f.name, *o, need.carries, need.carriesWhy);
        }
}

}  // namespace

void unknownField(const std::string& cls, std::string_view field) {
    // The view need not end in a null character, so its length is passed along with the pointer.
    std::fprintf(stderr,
                 "class %s declares a need of \"%.*s\", which it does not register as a reference: register the "
                 "reference field first\n",
                 cls.c_str(), static_cast<int>(field.size()), field.data());
    std::abort();
}

void ClassRegistry::attach(ClassInfo& host, const CompanionNeed& need) {
    // Each call wraps the check built so far, so companion problems follow the host's own in the
    // order the rules were attached. The closure copies `need`, since add erases the waiting entry
    // right after.
    auto before = std::move(host.check);
    host.check = [before, need](const Component& c, std::vector<ContentError>& out) {
        if (before) before(c, out);
        if (!need.scenes(c) || c.object().getByName(need.companion)) return;
        checks::problem(c, out, "",
                        "no " + need.companion + " beside the " + need.host +
                            (need.scenes.text.empty() ? "" : " " + need.scenes.text) + " (" + need.why + ")",
                        "add the " + need.companion + " component to " + c.object().path());
    };
}

void ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
    if (byName_.count(info->name)) {
        std::fprintf(stderr, "component class %s registered twice: keep one registration\n", info->name.c_str());
        std::abort();
    }
    const bool needs = std::any_of(info->fields.begin(), info->fields.end(),
                                   [](const FieldInfo& f) { return !f.needs.empty(); });
    if (needs) {
        auto own = std::move(info->check);
        // The closure keeps its own copy of the fields: a need added to info->fields after this
        // point would not be checked.
        info->check = [fields = info->fields, own](const Component& c, std::vector<ContentError>& out) {
            checkNeeds(fields, c, out);
            if (own) own(c, out);
        };
    }
    // Companions go after the host's own check, whichever class registers first.
    for (const CompanionNeed& need : info->companions) {
        // This class is not in byName_ yet, so its own name has to be tested apart from the
        // lookup.
        if (need.host == info->name) attach(*info, need);
        else if (auto it = byName_.find(need.host); it != byName_.end())
            attach(*it->second, need);
        else
            waiting_.emplace(need.host, need);
    }
    // Equal keys keep their insertion order, so waiting rules attach in the order they were
    // declared. Erasing one entry leaves `end` valid.
    for (auto [it, end] = waiting_.equal_range(info->name); it != end;) {
        attach(*info, it->second);
        it = waiting_.erase(it);
    }
    // Taken before the move below; the ClassInfo itself stays at the same address. A type
    // registered under two names is found here under the later one.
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
