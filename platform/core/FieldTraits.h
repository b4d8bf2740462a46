/*
 * Converts typed C++ fields to and from the dynamic Value, with the rules picked at compile time
 * by the field's type. PlainTraits supplies the exact-match mapping, and the numeric, reference
 * and container specializations replace the parts that need looser or nested rules. A fromValue
 * that returns false leaves its target untouched, so callers can report the problem and keep the
 * old value. Containers pass each element to that element type's own traits, so the rules for a
 * single value also hold inside lists.
 */
#pragma once
// How each C++ field type maps to a FieldKind and converts to and from Value.
// Supported: bool, int, float, std::string, Vec3, Color, ObjectRef, Ref<T>,
// TemplateRef, SoundClip, MaterialName, std::array<int, N>, and std::vector
// of any of these.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/Value.h"

namespace hc {

// A unique address per C++ type, used as its registry key.
template <class T>
const void* typeKey() {
    // Each instantiation of the template owns its own static, so the address differs per type; the
    // stored 0 is never read.
    static const char key = 0;
    return &key;
}
// Name of the class registered for a type key ("" when none).
std::string registeredClassName(const void* key);
[[noreturn]] void classNotRegistered(const char* typeName);
// True when `o` has a component that is a T (defined with SceneObject).
template <class T>
bool objectHasComponent(const SceneObject& o);

// Declared without a body, so a field of an unsupported type stops the build instead of failing
// during a load.
template <class T>
struct FieldTraits;

// Base for types that Value holds directly. Kind and element are equal because there is nothing
// nested, and acceptsObject puts no condition on the object.
template <class T, FieldKind K>
struct PlainTraits {
    static constexpr FieldKind kind = K;
    static constexpr FieldKind element = K;
    static constexpr bool isComponentRef = false;
    static std::string refClassName() { return {}; }
    static bool acceptsObject(const SceneObject&) { return true; }
    static Value toValue(const T& x) { return Value(x); }
    static bool fromValue(const Value& v, T& out) {
        if (!v.is<T>()) return false;
        out = v.as<T>();
        return true;
    }
};

template <>
struct FieldTraits<bool> : PlainTraits<bool, FieldKind::Bool> {};
template <>
struct FieldTraits<std::string> : PlainTraits<std::string, FieldKind::String> {};
template <>
struct FieldTraits<Color> : PlainTraits<Color, FieldKind::Color> {};
template <>
struct FieldTraits<TemplateRef> : PlainTraits<TemplateRef, FieldKind::Template> {};
template <>
struct FieldTraits<SoundClip> : PlainTraits<SoundClip, FieldKind::Sound> {};
template <>
struct FieldTraits<MaterialName> : PlainTraits<MaterialName, FieldKind::Material> {};

template <>
struct FieldTraits<Vec3> : PlainTraits<Vec3, FieldKind::Vec3> {};

template <>
struct FieldTraits<int> : PlainTraits<int, FieldKind::Int> {
    static bool fromValue(const Value& v, int& out) {
        if (v.is<int>()) {
            out = v.as<int>();
            return true;
        }
        // A float is taken only when it is whole: 3.0 gives 3, while 3.5 is refused. The upper
        // bound is strict because 2147483648 is one past the largest int, and the negated test
        // also turns away NaN, which fails both comparisons.
        if (v.is<float>()) {
            const float f = v.as<float>();
            // Range first: converting a float beyond int's range is undefined.
            if (!(f >= -2147483648.0f && f < 2147483648.0f) || f != std::trunc(f)) return false;
            out = static_cast<int>(f);
            return true;
        }
        return false;
    }
};

template <>
struct FieldTraits<float> : PlainTraits<float, FieldKind::Float> {
    static bool fromValue(const Value& v, float& out) {
        if (v.is<float>()) {
            out = v.as<float>();
            return true;
        }
        // Whole numbers are accepted for float fields. Beyond 16777216 not every int has an exact
        // float, so 16777217 is stored as 16777216.
        if (v.is<int>()) {
            out = static_cast<float>(v.as<int>());
            return true;
        }
        return false;
    }
};

template <>
struct FieldTraits<ObjectRef> : PlainTraits<ObjectRef, FieldKind::Object> {
    static bool fromValue(const Value& v, ObjectRef& out) {
        // An empty value is a valid input here and clears the reference, rather than counting as a
        // type mismatch.
        if (v.isNone()) {
            out.reset();
            return true;
        }
        if (!v.is<ObjectRef>()) return false;
        out = v.as<ObjectRef>();
        return true;
    }
};

// A component reference travels through Value as a plain ObjectRef, so the type T is not part of
// the stored value. fromValue does not check that the object carries a T; a caller that needs this
// has to ask acceptsObject.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static constexpr FieldKind element = FieldKind::ComponentRef;
    static constexpr bool isComponentRef = true;
    // The registered class this reference points at.
    static std::string refClassName() { return registeredClassName(typeKey<T>()); }
    // Whether an object carries a component this reference can point at.
    static bool acceptsObject(const SceneObject& o) { return objectHasComponent<T>(o); }
    static Value toValue(const Ref<T>& r) { return Value(r.objectRef()); }
    static bool fromValue(const Value& v, Ref<T>& out) {
        if (v.isNone()) {
            out = Ref<T>();
            return true;
        }
        if (!v.is<ObjectRef>()) return false;
        out.setObject(v.as<ObjectRef>());
        return true;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::List;
    // Only one level is described: a vector of vectors reports List as its element, while the
    // class name and object check pass through from the innermost type.
    static constexpr FieldKind element = FieldTraits<E>::kind;
    static constexpr bool isComponentRef = FieldTraits<E>::isComponentRef;
    static std::string refClassName() { return FieldTraits<E>::refClassName(); }
    static bool acceptsObject(const SceneObject& o) { return FieldTraits<E>::acceptsObject(o); }
    static Value toValue(const std::vector<E>& xs) {
        ValueList l;
        l.reserve(xs.size());
        for (const E& x : xs) l.push_back(FieldTraits<E>::toValue(x));
        return Value(std::move(l));
    }
    static bool fromValue(const Value& v, std::vector<E>& out) {
        if (!v.is<ValueList>()) return false;
        // Elements are collected aside and moved in only after the last one converts. Reading [1,
        // 2, "x"] into a vector of int fails at the third element and the old contents remain.
        std::vector<E> tmp;
        for (const Value& e : v.as<ValueList>()) {
            E x{};
            if (!FieldTraits<E>::fromValue(e, x)) return false;
            tmp.push_back(std::move(x));
        }
        out = std::move(tmp);
        return true;
    }
};

template <std::size_t N>
struct FieldTraits<std::array<int, N>> {
    static constexpr FieldKind kind = FieldKind::IntArray;
    static constexpr FieldKind element = FieldKind::Int;
    static constexpr bool isComponentRef = false;
    static std::string refClassName() { return {}; }
    static bool acceptsObject(const SceneObject&) { return true; }
    static Value toValue(const std::array<int, N>& xs) {
        ValueList l;
        for (int x : xs) l.emplace_back(x);
        return Value(std::move(l));
    }
    static bool fromValue(const Value& v, std::array<int, N>& out) {
        // The length must match exactly: with N = 3, lists of two or four are refused. Elements
        // follow the int rule, so 2.0 is accepted as 2.
        if (!v.is<ValueList>() || v.as<ValueList>().size() != N) return false;
        std::array<int, N> tmp{};
        for (std::size_t i = 0; i < N; ++i)
            if (!FieldTraits<int>::fromValue(v.as<ValueList>()[i], tmp[i])) return false;
        out = tmp;
        return true;
    }
};

}  // namespace hc
