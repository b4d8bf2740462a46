#pragma once
// Copies object subtrees. A copy has the original's names, tags, activation,
// transforms and visual hints; every component is a fresh instance of its
// class, enabled as the original is, carrying the values its reflected fields
// hold at the time of copying. References that point inside the copied
// subtrees point at the copies; references to anything else keep their
// target. State a class keeps outside its reflected fields (timers, running
// sequences, whether it has started) is not copied: the copy starts afresh.
// Components are made in scene order, so copies start in a fixed order.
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
