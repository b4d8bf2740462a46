#pragma once
// A dynamically typed field or argument value: what content files, scenario
// scripts and button bindings hand to reflected fields and operations.
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hc {

// The declared kind of a reflected field, flag or operation argument.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec3,
    Color,
    Object,
    ComponentRef,
    Template,
    Sound,
    Material,
    IntArray,
    List
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec3, Color, ObjectRef, TemplateRef,
                                 SoundClip, MaterialName, ValueList>;
    Storage v;

    Value() = default;
    Value(bool b) : v(b) {}                        // NOLINT
    Value(int i) : v(i) {}                         // NOLINT
    Value(float f) : v(f) {}                       // NOLINT
    Value(double d) : v(static_cast<float>(d)) {}  // NOLINT
    Value(std::string s) : v(std::move(s)) {}      // NOLINT
    Value(const char* s) : v(std::string(s)) {}    // NOLINT
    Value(const Vec3& x) : v(x) {}                 // NOLINT
    Value(const Color& c) : v(c) {}                // NOLINT
    Value(const ObjectRef& r) : v(r) {}            // NOLINT
    Value(const TemplateRef& t) : v(t) {}          // NOLINT
    Value(const SoundClip& s) : v(s) {}            // NOLINT
    Value(const MaterialName& m) : v(m) {}         // NOLINT
    Value(ValueList l) : v(std::move(l)) {}        // NOLINT
    // A pointer would otherwise become a bool (true whenever it is set): an
    // object reference is written ObjectRef(object), a text as a string.
    template <class T>
    Value(T*) = delete;
    Value(std::nullptr_t) = delete;

    [[nodiscard]] bool isNone() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    [[nodiscard]] bool is() const {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    [[nodiscard]] const T& as() const {
        return std::get<T>(v);
    }

    // Numeric view (bool, int or float); false when not numeric.
    [[nodiscard]] bool toNumber(double& out) const;
    // Human-readable text, as the scenario `print` query shows it.
    [[nodiscard]] std::string toString() const;
};

[[nodiscard]] const char* kindName(FieldKind k);

}  // namespace hc
