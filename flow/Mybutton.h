#pragma once
// Pointer hit test on a named scene object, shared through Mybutton.mybutton.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class Camera;

class Mybutton : public Component {
public:
    // The shared instance, set when a Mybutton starts; a checked handle that
    // resolves to null once its scene is gone (use mybutton.get()).
    static inline Ref<Mybutton> mybutton;

    void onStart() override;

    // True when the first collider under the pointer, seen by the main camera, belongs to `button`.
    [[nodiscard]] bool HitChecker(const SceneObject* button) const;
    // The same through `camera` (the main camera when null).
    [[nodiscard]] bool HitChecker(const SceneObject* button, const Camera* camera) const;
};

}  // namespace hc
