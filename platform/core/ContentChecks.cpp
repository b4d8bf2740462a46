/*
 * Supplies the building blocks for component content checks: helpers that append problems to the
 * caller's list, and conditions that look at a component's scene when they are called. Each
 * problem goes through problem(), which fills in the object path and class but no file or
 * location. Scene lookups start from the component's object, and an object without a scene counts
 * as finding nothing.
 */
#include "platform/core/ContentChecks.h"

#include "platform/core/Scene.h"

#include <algorithm>

namespace hc::checks {

void problem(const Component& c, std::vector<ContentError>& out, const std::string& field, const std::string& message,
             const std::string& fix) {
    out.push_back(ContentError::about(c, field, message, fix));
}

const SceneObject* require(const Component& c, std::vector<ContentError>& out, const std::string& field,
                           const SceneObject* target, const std::string& what) {
    // The target is returned either way, so a caller can report and test for null in one step.
    if (!target)
        problem(c, out, field, "no " + field + " (" + what + ")", "set \"" + field + "\" to the path of that object");
    return target;
}

void requireComponent(const Component& c, std::vector<ContentError>& out, const std::string& field,
                      const SceneObject& o, const std::string& cls, const std::string& why) {
    if (o.getByName(cls)) return;
    problem(c, out, field, o.path() + " has no " + cls + " (" + why + ")", "add a " + cls + " to " + o.path());
}

const SceneObject* findTagged(const Component& c, std::string_view tag) {
    const Scene* scene = c.object().scene();
    if (!scene) return nullptr;
    const std::vector<SceneObject*> tagged = scene->taggedObjects(tag);
    return tagged.empty() ? nullptr : tagged.front();
}

bool sceneHas(const Component& c, std::string_view cls) {
    const Scene* scene = c.object().scene();
    if (!scene) return false;
    return !scene->componentsOfClass(cls).empty();
}

SceneCondition inScenesWithAny(std::vector<std::string> classes) {
    // The text is finished before `classes` moves into the lambda, which then owns the names and
    // can outlive this call. {"A", "B"} reads "in a scene with a A or a B"; an empty list gives a
    // condition that never holds.
    std::string text = "in a scene with a ";
    for (std::size_t i = 0; i < classes.size(); ++i) text += (i ? " or a " : "") + classes[i];
    return {std::move(text), [classes = std::move(classes)](const Component& c) {
                return std::any_of(classes.begin(), classes.end(),
                                   [&](const std::string& cls) { return sceneHas(c, cls); });
            }};
}

SceneCondition inScenesWithObject(std::string name) {
    std::string text = "in a scene with an object named \"" + name + "\"";
    return {std::move(text), [name = std::move(name)](const Component& c) {
                const Scene* scene = c.object().scene();
                return scene && scene->findByName(name);
            }};
}

}  // namespace hc::checks
