#pragma once
// A handle to one component instance that reads as null once the component
// is gone: its object destroyed, or the component removed on its own. Keep
// one instead of a raw pointer wherever a component is remembered across
// frames (subscriptions, targets, owners of callbacks).
//
//   hc::ComponentRef<HeroController> hero = &object.add<HeroController>();
//   if (HeroController* h = hero.get()) h->speed = 2;
//
// A freed address is never dereferenced: the handle first resolves its
// object through the generation-checked ObjectRef, then looks for the
// remembered address among that live object's components, matching the
// program-unique component id as well (an address reused by a newer
// component does not match).
#include <cstdint>

#include "platform/core/ObjectRef.h"

namespace hc {

class Component;

namespace detail {
// The object and id of `c` (empty ones for null).
void identifyComponent(const Component* c, ObjectRef& object, std::uint64_t& id);
// Whether `c` with `id` is still attached to the object behind `object` and not being removed.
[[nodiscard]] bool componentAlive(const ObjectRef& object, const Component* c, std::uint64_t id);
}  // namespace detail

template <class T = Component>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component) : component_(component) {  // NOLINT: implicit on purpose (`ref = &c`)
        detail::identifyComponent(component, object_, id_);
    }

    // The component, or null when empty, removed or its object is gone.
    [[nodiscard]] T* get() const { return detail::componentAlive(object_, component_, id_) ? component_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when no component was ever given (a gone one is not empty).
    [[nodiscard]] bool empty() const { return component_ == nullptr; }
    void reset() { *this = ComponentRef(); }
    // The object the component was on (null once that object is gone).
    [[nodiscard]] SceneObject* object() const { return object_.get(); }
    [[nodiscard]] const ObjectRef& objectRef() const { return object_; }

    friend bool operator==(const ComponentRef& a, const ComponentRef& b) {
        return a.id_ == b.id_ && a.object_ == b.object_;
    }

private:
    ObjectRef object_;
    T* component_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace hc
