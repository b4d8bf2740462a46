#pragma once
// The class-level flags ("Owner.field"), one value each for the whole
// program, surviving scene loads. Each is registered with the value it had
// at program load, so scenarios and tests can read, set and restore them.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldTraits.h"
#include "platform/core/Value.h"

namespace hc {

struct FlagInfo {
    std::string name;  // "Owner.field"
    FieldKind kind = FieldKind::Bool;
    std::function<Value()> get;
    std::function<bool(const Value&)> set;
    Value loadValue;
};

class FlagRegistry {
public:
    static FlagRegistry& instance();

    // Registers `variable` under `name`; its current value becomes the load value.
    template <class M>
    void add(std::string name, M* variable) {
        using Tr = FieldTraits<M>;
        FlagInfo f;
        f.name = std::move(name);
        f.kind = Tr::kind;
        f.get = [variable] { return Tr::toValue(*variable); };
        f.set = [variable](const Value& v) { return Tr::fromValue(v, *variable); };
        f.loadValue = f.get();
        insert(std::move(f));
    }

    [[nodiscard]] const FlagInfo* find(std::string_view name) const;
    [[nodiscard]] std::vector<const FlagInfo*> all() const;
    // Puts every flag back to its value at program load.
    void restoreAll();

private:
    void insert(FlagInfo f);
    std::map<std::string, FlagInfo, std::less<>> flags_;
};

}  // namespace hc
