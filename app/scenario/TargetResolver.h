#pragma once
// Finds the objects, components and fields that scenario targets name in the
// running scene. Inactive objects and disabled components are found, except
// by @Tag, which sees active objects only (as the game's tag search does).
#include <string>
#include <vector>

#include "app/scenario/ScenarioParser.h"

namespace hc {

class Scene;
class SceneObject;
class Component;
struct ClassInfo;
struct FieldInfo;

class TargetResolver {
public:
    // Resolves against `scene`, which must outlive the resolver.
    explicit TargetResolver(const Scene& scene) : scene_(scene) {}

    // The object named by `form`; throws ScenarioError saying why when there is none.
    [[nodiscard]] SceneObject& object(const TargetForm& form) const;
    // The same, but null (with `why`) when the object simply is not there; still
    // throws for unknown classes and ambiguous class targets.
    [[nodiscard]] SceneObject* findObject(const TargetForm& form, std::string& why) const;
    // The component named by `form` (Class, Class#k or TARGET Class); throws when none.
    [[nodiscard]] Component& component(const TargetForm& form) const;

    struct Field {
        Component* component = nullptr;
        const FieldInfo* info = nullptr;
    };
    // The component field named by `form` ([TARGET] Class.field); throws when none.
    [[nodiscard]] Field field(const TargetForm& form) const;

    // The registered class `name`; throws with a "did you mean" hint when unknown.
    [[nodiscard]] static const ClassInfo& classNamed(const std::string& name);
    // Every component of class `info` in the scene, in scene order.
    [[nodiscard]] std::vector<Component*> componentsOf(const ClassInfo& info) const;

private:
    Component* findComponent(const TargetForm& form, std::string& why) const;
    SceneObject* followField(Component& c, const std::string& field, std::string& why) const;
    const Scene& scene_;
};

}  // namespace hc
