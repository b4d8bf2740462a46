#pragma once
// Reflection for component classes: every class registers its name, a
// factory, its fields (what content files fill in and scenarios read and
// write), its public operations (button bindings, scenario `call`, named
// messages), its timed sequences by name and its class-level flags.
//
//   // in GameDialogs.cpp
//   static const hc::Registration<GameDialogs> registration("GameDialogs", [](auto& c) {
//       c.field("success", &GameDialogs::success);
//       c.field("hero", &GameDialogs::hero, required("the hero it watches").carrying("Animator", "his states"));
//       c.op("Dia_Paused", &GameDialogs::Dia_Paused);
//       c.sequence("ShowLater", &GameDialogs::ShowLater);
//       c.flag("isGamePaused", &TimeController::isGamePaused);   // "GameDialogs.isGamePaused"
//   });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"

namespace hc {

// The scenes a content rule holds in, said where the rule is declared: the
// words `herocity classes` shows ("in a scene with a TrafficController") and
// the test on the scene of the component checked. An empty one holds everywhere.
struct SceneCondition {
    std::string text;
    std::function<bool(const Component&)> holds;

    [[nodiscard]] bool operator()(const Component& c) const { return !holds || holds(c); }
};

// What `herocity check` asks of a reference field beyond its kind, said where
// the field is registered: that content sets it (`required`, with what the
// object is for), that the object it names carries a component of a class
// (`carrying`, with why), and in which scenes (`when`; every scene unless
// said). A class's check reports these first, then runs the class's own check
// function.
struct FieldNeed {
    std::string what;        // what the object is for; "" when the field may stay unset
    std::string carries;     // the class the object must carry ("" none)
    std::string carriesWhy;  // what that component does for this one
    SceneCondition scenes;   // where the need holds

    [[nodiscard]] FieldNeed carrying(std::string cls, std::string why) const {
        FieldNeed n = *this;
        n.carries = std::move(cls);
        n.carriesWhy = std::move(why);
        return n;
    }
    [[nodiscard]] FieldNeed when(SceneCondition condition) const {
        FieldNeed n = *this;
        n.scenes = std::move(condition);
        return n;
    }
};

// That every object carrying class `host` also carries class `companion`
// (`why`: what the companion does there), in the scenes `scenes` holds in.
// Either class may declare it: the host with `ClassBuilder::carries`, the
// companion with `ClassBuilder::besideEvery`; the host's check reports it.
struct CompanionNeed {
    std::string host;
    std::string companion;
    std::string why;
    SceneCondition scenes;
};

// A reference content must set: `what` says what the object is for.
[[nodiscard]] inline FieldNeed required(std::string what) { return FieldNeed{std::move(what), {}, {}, {}}; }

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind element = FieldKind::Int;               // element kind of a List
    std::function<std::string()> refClass;            // class a ComponentRef points at (may be empty)
    std::function<bool(const SceneObject&)> accepts;  // ComponentRef: target has the component
    std::function<Value(const Component&)> get;
    std::function<bool(Component&, const Value&)> set;  // false: value of the wrong kind
    std::vector<FieldNeed> needs;                       // what the content check asks of it
};

struct OperationInfo {
    std::string name;
    std::vector<FieldKind> params;
    bool isStatic = false;
    // Calls with converted arguments; `self` is null for class-level operations.
    // Returns false (and sets `error`) when the arguments do not fit.
    std::function<bool(Component* self, const ValueList& args, std::string& error)> call;
};

struct SequenceInfo {
    std::string name;
    std::function<Sequence(Component&)> make;
};

enum Hook : std::uint32_t { HookFrame = 1, HookAfterFrame = 2, HookPhysics = 4, HookGui = 8, HookStart = 16 };

struct ClassInfo {
    std::string name;
    const void* typeKey = nullptr;
    std::uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<SequenceInfo> sequences;
    std::string sourceFile;  // the source file that registered the class (where its code lives)
    // Checks one component of a loaded scene beyond its field kinds (`herocity check`):
    // appends a problem for each reference or child layout the class needs and lacks.
    // It reports the fields' needs (FieldNeed), then runs the class's own check.
    std::function<void(const Component&, std::vector<ContentError>&)> check;
    // The companions this class declares (as host or as companion); the host's check reports them.
    std::vector<CompanionNeed> companions;

    [[nodiscard]] const FieldInfo* field(std::string_view n) const;
    [[nodiscard]] const OperationInfo* operation(std::string_view n) const;
    [[nodiscard]] const SequenceInfo* sequence(std::string_view n) const;
};

class ClassRegistry {
public:
    static ClassRegistry& instance();
    // Registers a class; a second class of the same name is a program error.
    void add(std::unique_ptr<ClassInfo> info);
    [[nodiscard]] const ClassInfo* find(std::string_view name) const;
    [[nodiscard]] const ClassInfo* findByType(const void* typeKey) const;
    [[nodiscard]] std::vector<const ClassInfo*> all() const;
    // Closest registered names to `name` (for "did you mean" hints).
    [[nodiscard]] std::string suggest(std::string_view name) const;

private:
    // Adds `need` to the check of its host, registered by now.
    static void attach(ClassInfo& host, const CompanionNeed& need);

    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
    std::multimap<std::string, CompanionNeed, std::less<>> waiting_;  // companions of hosts not registered yet
    std::map<const void*, const ClassInfo*> byType_;
};

template <class T>
const ClassInfo& classInfoOf() {
    const ClassInfo* info = ClassRegistry::instance().findByType(typeKey<T>());
    if (!info) classNotRegistered(typeid(T).name());
    return *info;
}

// A registration that declares a need of a field it does not register (or that
// is no reference): a program error.
[[noreturn]] void unknownField(const std::string& cls, std::string_view field);

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A reflected field; M is one of the supported field types (FieldTraits).
    template <class M, class B>
    ClassBuilder& field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        using Tr = FieldTraits<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Tr::kind;
        f.element = Tr::element;
        // Functions, not copies of static data: registration runs during static
        // initialisation, when other translation units' statics may not be set yet.
        if constexpr (Tr::isComponentRef) {
            f.refClass = [] { return Tr::refClassName(); };
            f.accepts = [](const SceneObject& o) { return Tr::acceptsObject(o); };
        }
        f.get = [member](const Component& c) { return Tr::toValue(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const Value& v) { return Tr::fromValue(v, static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A reference field with what the content check asks of it (`required(...)`).
    template <class M, class B>
    ClassBuilder& field(std::string name, M B::*member, FieldNeed need) {
        static_assert(FieldTraits<M>::kind == FieldKind::Object || FieldTraits<M>::kind == FieldKind::ComponentRef,
                      "only a reference field can be required");
        field(std::move(name), member);
        info_.fields.back().needs.push_back(std::move(need));
        return *this;
    }

    // One more need of a reference field registered above, for rules that ask
    // the same field for different reasons in different scenes.
    ClassBuilder& need(std::string_view fieldName, FieldNeed need) {
        for (FieldInfo& f : info_.fields)
            if (f.name == fieldName && (f.kind == FieldKind::Object || f.kind == FieldKind::ComponentRef)) {
                f.needs.push_back(std::move(need));
                return *this;
            }
        unknownField(info_.name, fieldName);
    }

    // Every object carrying this class also carries `companion` (`why`), in the scenes `scenes` holds in.
    ClassBuilder& carries(std::string companion, std::string why, SceneCondition scenes = {}) {
        info_.companions.push_back({info_.name, std::move(companion), std::move(why), std::move(scenes)});
        return *this;
    }
    // This class goes on every object carrying `host` (`why`), in the scenes `scenes` holds in.
    ClassBuilder& besideEvery(std::string host, std::string why, SceneCondition scenes = {}) {
        info_.companions.push_back({std::move(host), info_.name, std::move(why), std::move(scenes)});
        return *this;
    }

    // A public operation of the instance.
    template <class R, class B, class... A>
    ClassBuilder& op(std::string name, R (B::*fn)(A...)) {
        static_assert(std::is_base_of_v<B, T>);
        OperationInfo o;
        o.name = std::move(name);
        o.params = {FieldTraits<std::decay_t<A>>::kind...};
        o.call = [fn](Component* self, const ValueList& args, std::string& error) {
            if (!self) {
                error = "needs an instance";
                return false;
            }
            return invokeWith<R, A...>(args, error, [&](auto&&... a) { (static_cast<T*>(self)->*fn)(a...); });
        };
        info_.operations.push_back(std::move(o));
        return *this;
    }

    // A class-level operation (no instance needed).
    template <class R, class... A>
    ClassBuilder& staticOp(std::string name, R (*fn)(A...)) {
        OperationInfo o;
        o.name = std::move(name);
        o.isStatic = true;
        o.params = {FieldTraits<std::decay_t<A>>::kind...};
        o.call = [fn](Component*, const ValueList& args, std::string& error) {
            return invokeWith<R, A...>(args, error, [&](auto&&... a) { fn(a...); });
        };
        info_.operations.push_back(std::move(o));
        return *this;
    }

    // A timed sequence startable by name (content, scenario `start`).
    template <class B>
    ClassBuilder& sequence(std::string name, Sequence (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>);
        info_.sequences.push_back({std::move(name), [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    // The content check of this class (see ClassInfo::check).
    ClassBuilder& check(void (*fn)(const T&, std::vector<ContentError>&)) {
        info_.check = [fn](const Component& c, std::vector<ContentError>& out) { fn(static_cast<const T&>(c), out); };
        return *this;
    }

    // A class-level flag, registered as "<Class>.<name>" with its current value
    // as the value at program load.
    template <class M>
    ClassBuilder& flag(std::string name, M* variable) {
        FlagRegistry::instance().add<M>(info_.name + "." + name, variable);
        return *this;
    }

private:
    template <class R, class... A, class F>
    static bool invokeWith(const ValueList& args, std::string& error, F&& f) {
        if (args.size() != sizeof...(A)) {
            error = "takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
            return false;
        }
        return invokeAt<0, A...>(args, error, std::forward<F>(f));
    }
    template <std::size_t I, class... A, class F, class... Done>
    static bool invokeAt(const ValueList& args, std::string& error, F&& f, Done&&... done) {
        if constexpr (I == sizeof...(A)) {
            f(std::forward<Done>(done)...);
            return true;
        } else {
            using Arg = std::decay_t<std::tuple_element_t<I, std::tuple<A...>>>;
            Arg value{};
            if (!FieldTraits<Arg>::fromValue(args[I], value)) {
                error = "argument " + std::to_string(I + 1) + " must be a " + kindName(FieldTraits<Arg>::kind);
                return false;
            }
            return invokeAt<I + 1, A...>(args, error, std::forward<F>(f), std::forward<Done>(done)..., value);
        }
    }
    ClassInfo& info_;
};

template <class T>
constexpr std::uint32_t hooksOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), decltype(&Component::onFrame)>) m |= HookFrame;
    if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), decltype(&Component::onAfterFrame)>) m |= HookAfterFrame;
    if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), decltype(&Component::onPhysicsStep)>) m |= HookPhysics;
    if constexpr (!std::is_same_v<decltype(&T::onGui), decltype(&Component::onGui)>) m |= HookGui;
    if constexpr (!std::is_same_v<decltype(&T::onStart), decltype(&Component::onStart)>) m |= HookStart;
    return m;
}

// Registers class T under `name` at program load; `describe` lists its members.
template <class T>
class Registration {
public:
    // `file` defaults to the file of the registration (a builtin, not
    // std::source_location: clang 14, which the sanitizer build uses, lacks it).
    Registration(std::string name, void (*describe)(ClassBuilder<T>&), const char* file = __builtin_FILE()) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->sourceFile = file;
        info->typeKey = typeKey<T>();
        info->hooks = hooksOf<T>();
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        ClassBuilder<T> builder(*info);
        if (describe) describe(builder);
        ClassRegistry::instance().add(std::move(info));
    }
};

// --- SceneObject / Component templates that need the registry -------------

template <class T>
T& SceneObject::add() {
    return static_cast<T&>(attach(std::make_unique<T>(), classInfoOf<T>()));
}

template <class T>
T* Ref<T>::get() const {
    SceneObject* o = object_.get();
    return o ? o->template get<T>() : nullptr;
}

template <class T>
Ref<T>::Ref(const T* component) : object_(component ? &component->object() : nullptr) {}

}  // namespace hc
