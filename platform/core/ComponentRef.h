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

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/SceneObject.h"

namespace hc {

template <class T = Component>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component)  // NOLINT: implicit on purpose (`ref = &component`)
        : object_(component ? component->objectRef() : ObjectRef{}),
          component_(component),
          id_(component ? component->id() : 0) {}

    // The component, or null when empty, removed or its object is gone.
    [[nodiscard]] T* get() const {
        const SceneObject* o = object_.get();
        return o && o->holds(component_, id_) ? component_ : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when no component was ever given (a gone one is not empty).
    [[nodiscard]] bool empty() const { return component_ == nullptr; }
    void reset() { *this = ComponentRef(); }
    // The object the component was on (null once that object is gone).
    [[nodiscard]] SceneObject* object() const { return object_.get(); }
    // Whether this handle was made from `c` (by identity, without resolving).
    [[nodiscard]] bool refersTo(const Component* c) const { return c && c == component_ && c->id() == id_; }

    friend bool operator==(const ComponentRef& a, const ComponentRef& b) {
        return a.id_ == b.id_ && a.object_ == b.object_;
    }

private:
    ObjectRef object_;
    T* component_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace hc
