#include "platform/ui/ButtonTaps.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/ScreenStack.h"

namespace hc {

SceneObject* ButtonTaps::topAt(const Scene& scene, Vec2 point) {
    // Elements stacked later are drawn over earlier ones: the last one at the point is on top.
    SceneObject* top = nullptr;
    for (const auto& [o, index] : stackOrder(scene)) {
        if (!o->getEnabled<ScreenRect>()->contains(point)) continue;
        if (o->getEnabled<Image>() || o->getEnabled<Button>()) top = o;  // a bare text lets the tap through
    }
    return top;
}

Button* ButtonTaps::buttonOf(SceneObject* top, Vec2 point) {
    // An icon or picture inside a button belongs to that button.
    for (SceneObject* o = top; o; o = o->parent()) {
        const ScreenRect* rect = o->getEnabled<ScreenRect>();
        if (!rect || !rect->contains(point)) continue;
        if (Button* button = o->getEnabled<Button>()) return button;
    }
    return nullptr;
}

void ButtonTaps::beginFrame(World& world) {
    const Input& input = world.service<Input>();
    if (input.pointerDown()) {
        Button* b = buttonAt(world.scene(), input.pointerPosition());
        downOn_ = b ? b->object().ref() : ObjectRef();
    }
    if (!input.pointerUp()) return;
    SceneObject* down = downOn_.get();
    downOn_ = ObjectRef();
    Button* b = down ? buttonAt(world.scene(), input.pointerPosition()) : nullptr;
    if (!b || &b->object() != down || !b->pressable()) return;
    std::string error;
    if (!b->press(&error)) debugLog("tap on \"" + down->path() + "\": " + error);
}

// After the input has latched this frame's pointer (Input runs at 10).
static const ServiceRegistration<ButtonTaps> registration(12);

}  // namespace hc
