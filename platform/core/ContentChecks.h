#pragma once
// The check kit of `herocity check`: what a component's content check uses to
// say what it needs of its scene. Each helper appends one problem naming the
// component, the field and the fix. The scene may be loaded without running
// (nothing active yet), so the checks look at the objects as content wrote them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/SceneObject.h"

namespace hc::checks {

// Appends a problem about field `field` ("" for the component as a whole) of `c`.
void problem(const Component& c, std::vector<ContentError>& out, const std::string& field, const std::string& message,
             const std::string& fix);
// The object a reference field names, or null and the problem "no FIELD (WHY)"
// whose fix is to set FIELD to the path of that object. A field registered
// with `required(why)` is checked so without a line of its own.
const SceneObject* require(const Component& c, std::vector<ContentError>& out, const std::string& field,
                           const SceneObject* target, const std::string& what);
inline const SceneObject* require(const Component& c, std::vector<ContentError>& out, const std::string& field,
                                  const ObjectRef& ref, const std::string& what) {
    return require(c, out, field, ref.get(), what);
}
// A problem unless `o` carries a component of registered class `cls`.
void requireComponent(const Component& c, std::vector<ContentError>& out, const std::string& field,
                      const SceneObject& o, const std::string& cls, const std::string& why);
// The first object of `c`'s scene carrying `tag` (active or not), or null.
const SceneObject* findTagged(const Component& c, std::string_view tag);
// Whether `c`'s scene has a component of registered class `cls` anywhere.
bool sceneHas(const Component& c, std::string_view cls);

// Conditions for `required(...).when(...)` and the companion rules:
// scenes with a component of one of `classes` anywhere ...
[[nodiscard]] SceneCondition inScenesWithAny(std::vector<std::string> classes);
// ... and scenes with an object of that name.
[[nodiscard]] SceneCondition inScenesWithObject(std::string name);

}  // namespace hc::checks
