/*
 * Turns a parsed scenario target into the live object, component or field it names in the scene.
 * Object and component lookup call each other: an object may be named through a class, and a
 * component may be narrowed to one object. A target that is merely absent comes back as null with
 * the reason in `why`, which lets a caller treat absence as an answer, while an unknown class, an
 * ambiguous class or a wrong form throws ScenarioError. The reference-returning methods wrap the
 * null-returning ones and turn `why` into that error.
 */
#include "app/scenario/TargetResolver.h"

#include "app/scenario/ScenarioError.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace hc {

const ClassInfo& TargetResolver::classNamed(const std::string& name) {
    if (const ClassInfo* info = ClassRegistry::instance().find(name)) return *info;
    const std::string hint = ClassRegistry::instance().suggest(name);
    throw ScenarioError("unknown class \"" + name + "\"" + (hint.empty() ? "" : " (did you mean " + hint + "?)"));
}

// Compares ClassInfo addresses, so only the exact class matches: a component whose own ClassInfo
// differs is skipped even if it derives from `info`. The order of the result gives `#k` its
// meaning.
std::vector<Component*> TargetResolver::componentsOf(const ClassInfo& info) const {
    std::vector<Component*> out;
    for (SceneObject* o : scene_.allObjects())
        for (const auto& c : o->components())
            if (&c->classInfo() == &info) out.push_back(c.get());
    return out;
}

// Has three outcomes: the object, null with `why` for an empty reference, or a throw when the
// field is missing or holds something other than a reference.
SceneObject* TargetResolver::followField(Component& c, const std::string& field, std::string& why) const {
    const FieldInfo* f = c.classInfo().field(field);
    if (!f) throw ScenarioError("class " + c.className() + " has no field \"" + field + "\"");
    const Value v = f->get(c);
    if (!v.is<ObjectRef>()) {
        if (v.isNone()) {
            why = c.className() + "." + field + " refers to no object (none)";
            return nullptr;
        }
        throw ScenarioError(c.className() + "." + field + " is a " + kindName(f->kind) +
                            ", not a reference to an object");
    }
    SceneObject* o = v.as<ObjectRef>().get();
    // A value can be an ObjectRef and still lead to no object, so this case gets the same wording
    // as a none value.
    if (!o) why = c.className() + "." + field + " refers to no object (none)";
    return o;
}

Component* TargetResolver::findComponent(const TargetForm& form, std::string& why) const {
    const TargetAtom& a = form.main;
    if (a.kind != TargetAtom::Kind::Class)
        throw ScenarioError("\"" + form.written + "\" names an object, not a component (write Class or TARGET Class)");
    const ClassInfo& info = classNamed(a.text);
    if (form.on) {
        // The part before the class becomes a target of its own, without an `on`, so the recursion
        // through findObject goes only one level deeper. It keeps the full written text so that
        // errors quote what the script says.
        TargetForm base;
        base.main = *form.on;
        base.written = form.written;
        SceneObject* o = findObject(base, why);
        if (!o) return nullptr;
        for (const auto& c : o->components())
            if (&c->classInfo() == &info) return c.get();
        why = "object \"" + o->path() + "\" has no " + info.name + " component";
        return nullptr;
    }
    const std::vector<Component*> all = componentsOf(info);
    // A negative index means no `#k` was written. Indices count from 0: with two components, `#1`
    // is the last and `#2` gives null with the count in `why`.
    if (a.index >= 0) {
        if (a.index < static_cast<int>(all.size())) return all[static_cast<std::size_t>(a.index)];
        why = "no " + info.name + "#" + std::to_string(a.index) + ": the scene has " + std::to_string(all.size()) +
              " " + info.name + " component(s)";
        return nullptr;
    }
    if (all.empty()) {
        why = "no " + info.name + " component in the scene";
        return nullptr;
    }
    // A bare class name must be unique in the scene; picking the first would make a script depend
    // on scene order unnoticed. The message lists at most six candidates: with eight, `#0` to `#5`
    // and then "...".
    if (all.size() > 1) {
        std::string where;
        for (std::size_t i = 0; i < all.size() && i < 6; ++i)
            where += (i ? ", " : "") + info.name + "#" + std::to_string(i) + " on \"" + all[i]->object().path() + "\"";
        if (all.size() > 6) where += ", ...";
        throw ScenarioError(std::to_string(all.size()) + " " + info.name + " components in the scene (" + where +
                            "): write " + info.name + "#k or TARGET " + info.name);
    }
    return all.front();
}

SceneObject* TargetResolver::findObject(const TargetForm& form, std::string& why) const {
    const TargetAtom& a = form.main;
    // Any target with a class or an `on` part goes through its component. Without a field the
    // result is the object carrying it; with one, it is the object the field refers to.
    if (form.on || a.kind == TargetAtom::Kind::Class) {
        TargetForm comp = form;
        comp.main.field.clear();
        Component* c = findComponent(comp, why);
        if (!c) return nullptr;
        if (a.field.empty()) return &c->object();
        return followField(*c, a.field, why);
    }
    SceneObject* o = nullptr;
    switch (a.kind) {
        case TargetAtom::Kind::Tag:
            // Without `#k` the scene's own tag search chooses the object; with it, k indexes the
            // list of all tagged objects from 0.
            if (a.index < 0) {
                o = scene_.findWithTag(a.text);
                if (!o) why = "no active object tagged \"" + a.text + "\"";
            } else {
                const std::vector<SceneObject*> all = scene_.findAllWithTag(a.text);
                if (a.index < static_cast<int>(all.size())) o = all[static_cast<std::size_t>(a.index)];
                else
                    why = "no @" + a.text + "#" + std::to_string(a.index) + ": " + std::to_string(all.size()) +
                          " active object(s) tagged \"" + a.text + "\"";
            }
            break;
        case TargetAtom::Kind::Path:
            o = scene_.findByPath(a.text);
            if (!o) why = "no object at path \"" + a.text + "\"";
            break;
        case TargetAtom::Kind::Name:
            o = scene_.findByName(a.text);
            if (!o) why = "no object named \"" + a.text + "\"";
            break;
        // Class targets have already returned above; the case stands here so that the switch names
        // each kind.
        case TargetAtom::Kind::Class: break;
    }
    return o;
}

SceneObject& TargetResolver::object(const TargetForm& form) const {
    std::string why;
    SceneObject* o = findObject(form, why);
    if (!o) throw ScenarioError(why.empty() ? "\"" + form.written + "\" names no object" : why);
    return *o;
}

Component& TargetResolver::component(const TargetForm& form) const {
    if (!form.main.field.empty())
        throw ScenarioError("\"" + form.written + "\" names a field, not a component (write the class alone)");
    std::string why;
    Component* c = findComponent(form, why);
    if (!c) throw ScenarioError(why);
    return *c;
}

TargetResolver::Field TargetResolver::field(const TargetForm& form) const {
    if (form.main.kind != TargetAtom::Kind::Class || form.main.field.empty())
        throw ScenarioError("\"" + form.written + "\" is not a component field (write [TARGET] Class.field)");
    // component() refuses a form that still names a field, so the field is removed from a copy and
    // looked up on the component afterwards.
    TargetForm comp = form;
    comp.main.field.clear();
    Component& c = component(comp);
    const FieldInfo* f = c.classInfo().field(form.main.field);
    if (!f) {
        std::string names;
        for (const FieldInfo& fi : c.classInfo().fields) names += (names.empty() ? "" : ", ") + fi.name;
        throw ScenarioError("class " + c.className() + " has no field \"" + form.main.field + "\"" +
                            (names.empty() ? " (it has no fields)" : " (fields: " + names + ")"));
    }
    // Both pointers are borrowed, so the result must not be kept beyond the life of the component.
    return {&c, f};
}

}  // namespace hc
