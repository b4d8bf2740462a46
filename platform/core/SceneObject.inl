#pragma once
// Template members of SceneObject, Component and Scene (needs the complete types).
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace hc {

// Whether component `c` is a T. A final class is told by its type alone,
// which costs a fraction of a cast that fails (the usual outcome of a search).
template <class T, class C>
auto* asComponent(C* c) {
    using Found = std::conditional_t<std::is_const_v<C>, const T, T>;
    if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<Found*>(c) : nullptr;
    else
        return dynamic_cast<Found*>(c);
}

template <class T>
T* SceneObject::get() const {
    for (const auto& c : components_)
        if (!c->removed_)
            if (auto* t = asComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getEnabled() const {
    T* t = get<T>();
    return t && t->enabled() ? t : nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->removed_)
            if (auto* t = asComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = get<T>()) return t;
    for (const ObjectRef& r : children_)
        if (SceneObject* ch = r.get())
            if (T* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getAll<T>()) out.push_back(t);
    for (const ObjectRef& r : children_)
        if (SceneObject* ch = r.get())
            for (T* t : ch->getAllInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (T* t = o->get<T>()) return t;
    return nullptr;
}

template <class T>
bool objectHasComponent(const SceneObject& o) {
    return o.get<T>() != nullptr;
}

template <class T>
T* Component::get() const {
    return object_->get<T>();
}

template <class T>
std::vector<T*> Scene::findAll() const {
    std::vector<Component*> found;
    collectComponents([](const Component* c) { return asComponent<T>(c) != nullptr; }, false, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
}

template <class T>
T* Scene::findFirst() const {
    std::vector<Component*> found;
    collectComponents([](const Component* c) { return asComponent<T>(c) != nullptr; }, true, found);
    return found.empty() ? nullptr : static_cast<T*>(found.front());
}

}  // namespace hc
