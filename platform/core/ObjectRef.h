#pragma once
// Generation-checked handles to scene objects and components. A handle to an
// object that has been destroyed resolves to null instead of dangling; this
// is how components hold references to other objects across frames.
#include <cstdint>
#include <string>

namespace hc {

class SceneObject;
class Component;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const SceneObject* object);  // NOLINT: implicit on purpose (`ref = obj`)

    // The object, or null when the handle is empty or the object was destroyed.
    [[nodiscard]] SceneObject* get() const;
    SceneObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    [[nodiscard]] bool empty() const { return index_ == 0; }
    void reset() {
        index_ = 0;
        generation_ = 0;
    }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_;
    }
    [[nodiscard]] std::uint32_t index() const { return index_; }
    [[nodiscard]] std::uint32_t generation() const { return generation_; }

private:
    friend class ObjectPool;
    std::uint32_t index_ = 0;  // 0 = empty; slots start at 1
    std::uint32_t generation_ = 0;
};

// A reference to the component of class T on a referenced object (a "Text"
// field in content names the object; the component is found on it).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const SceneObject* object) : object_(object) {}  // NOLINT
    Ref(const T* component);                             // NOLINT

    // The component, or null when the object is gone or lacks a T.
    [[nodiscard]] T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    [[nodiscard]] SceneObject* object() const { return object_.get(); }
    [[nodiscard]] const ObjectRef& objectRef() const { return object_; }
    void setObject(const ObjectRef& r) { object_ = r; }

private:
    ObjectRef object_;
};

// The name of a template under content/templates (a "prefab" to copy).
struct TemplateRef {
    std::string name;
    [[nodiscard]] bool empty() const { return name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// The name of a sound clip. Clips are named assets; only the name matters to the logic.
struct SoundClip {
    std::string name;
    [[nodiscard]] bool empty() const { return name.empty(); }
    friend bool operator==(const SoundClip&, const SoundClip&) = default;
};

// The name of a material (surface look), used by the window front-end.
struct MaterialName {
    std::string name;
    friend bool operator==(const MaterialName&, const MaterialName&) = default;
};

}  // namespace hc

// ObjectRef::get, inline.
#include "platform/core/ObjectPool.h"  // IWYU pragma: export
