/*
 * Keeps the program's registered flags in one map, keyed by name, and reaches each variable
 * through the get and set closures stored with it.
 */
#include "platform/core/FlagRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace hc {

FlagRegistry& FlagRegistry::instance() {
    static FlagRegistry registry;
    return registry;
}

void FlagRegistry::insert(FlagInfo f) {
    if (flags_.count(f.name)) {
        std::fprintf(stderr, "flag %s registered twice: keep one registration\n", f.name.c_str());
        std::abort();
    }
    // Copied first: f is moved in the same call, so the key can't be read from it there.
    std::string key = f.name;
    flags_.emplace(std::move(key), std::move(f));
}

const FlagInfo* FlagRegistry::find(std::string_view name) const {
    auto it = flags_.find(name);
    return it == flags_.end() ? nullptr : &it->second;
}

std::vector<const FlagInfo*> FlagRegistry::all() const {
    std::vector<const FlagInfo*> out;
    for (const auto& [_, f] : flags_) out.push_back(&f);
    return out;
}

void FlagRegistry::restoreAll() {
    for (auto& [_, f] : flags_) f.set(f.loadValue);
}

}  // namespace hc
