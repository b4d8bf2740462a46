#include "platform/core/ContentChecks.h"

#include "platform/core/Scene.h"

namespace hc::checks {

void problem(const Component& c, std::vector<ContentError>& out, const std::string& field,
             const std::string& message, const std::string& fix) {
    out.push_back(ContentError::about(c, field, message, fix));
}

const SceneObject* require(const Component& c, std::vector<ContentError>& out, const char* field,
                           const ObjectRef& ref, const std::string& why) {
    const SceneObject* o = ref.get();
    if (!o)
        problem(c, out, field, "no " + std::string(field) + " (" + why + ")",
                "set \"" + std::string(field) + "\" to the path of that object");
    return o;
}

void requireComponent(const Component& c, std::vector<ContentError>& out, const char* field, const SceneObject& o,
                      const char* cls, const std::string& why) {
    if (o.getByName(cls)) return;
    problem(c, out, field, o.path() + " has no " + cls + " (" + why + ")", "add a " + std::string(cls) + " to " + o.path());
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

}  // namespace hc::checks
