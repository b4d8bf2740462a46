/*
 * Duplicates object subtrees in two passes. cloneTree() first creates all the objects, recording
 * each original with its copy in a lookup map and in an ordered list. copy() then walks that list,
 * adds the components and sets their fields, sending each value through remap().
 */
#include "platform/core/ObjectCopier.h"

#include <unordered_map>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace hc {

namespace {

using RefMap = std::unordered_map<const SceneObject*, SceneObject*>;
using Pairs = std::vector<std::pair<const SceneObject*, SceneObject*>>;

SceneObject* cloneTree(const SceneObject& src, Scene& into, SceneObject* parent, RefMap& map, Pairs& order) {
    SceneObject& dst = into.createObject(src.name(), parent);
    dst.setTag(src.tag());
    dst.setActive(src.activeSelf());
    dst.setLocalPosition(src.localPosition());
    dst.setLocalRotation(src.localRotation());
    dst.setLocalScale(src.localScale());
    dst.visual = src.visual;
    // remap() looks originals up here, while order keeps the parent-first sequence that a hash map
    // would lose.
    map[&src] = &dst;
    order.emplace_back(&src, &dst);
    for (const ObjectRef& r : src.childRefs())
        if (const SceneObject* c = r.get()) cloneTree(*c, into, &dst, map, order);
    return &dst;
}

Value remap(const Value& v, const RefMap& map) {
    if (v.is<ObjectRef>()) {
        // Empty handles and handles to objects outside the copied subtrees aren't in the map and
        // pass through unchanged.
        auto it = map.find(v.as<ObjectRef>().get());
        return it == map.end() ? v : Value(ObjectRef(it->second));
    }
    if (v.is<ValueList>()) {
        ValueList out;
        // Lists may nest, so each element goes through the whole test again.
        for (const Value& e : v.as<ValueList>()) out.push_back(remap(e, map));
        return Value(std::move(out));
    }
    return v;
}

}  // namespace

std::vector<SceneObject*> ObjectCopier::copy(const std::vector<const SceneObject*>& roots, Scene& into,
                                             SceneObject* parent) {
    RefMap map;
    Pairs order;  // scene order: components are made, and so start, in the order of the original
    std::vector<SceneObject*> out;
    for (const SceneObject* r : roots) out.push_back(cloneTree(*r, into, parent, map, order));
    // Components after all objects exist, so references can be remapped.
    for (const auto& [src, dst] : order) {
        for (const auto& comp : src->components()) {
            const ClassInfo& info = comp->classInfo();
            Component* c = dst->addByName(info.name);
            // A null result leaves this component out of the copy and goes on with the next.
            if (!c) continue;
            c->setEnabled(comp->enabled());
            for (const FieldInfo& f : info.fields) f.set(*c, remap(f.get(*comp), map));
        }
    }
    return out;
}

}  // namespace hc
