#pragma once
// Copies object subtrees: every component is a fresh instance of its class
// carrying the original's field values, and references that point inside
// the copied subtrees are remapped to the copies.
#include <vector>

namespace hc {

class Scene;
class SceneObject;

class ObjectCopier {
public:
    // Copies each of `roots` (with its subtree) into `into`, under `parent`
    // (null: as roots). The copies are not entered; the caller enters them.
    static std::vector<SceneObject*> copy(const std::vector<const SceneObject*>& roots, Scene& into,
                                          SceneObject* parent);
};

}  // namespace hc
