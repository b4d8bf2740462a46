/*
 * Answers pointer and back-key questions for the menu screens from the current world's input,
 * camera and physics.
 */
#include "flow/PointerRay.h"

#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/Input.h"
#include "platform/ui/Camera.h"

namespace hc {

std::optional<RayHit> pointerRayHit(const Camera* camera) {
    if (!camera) camera = Camera::main();
    // Without any camera no ray can be built, so the result is empty, the same as for a miss.
    if (!camera) return std::nullopt;
    const Ray ray = camera->screenPointToRay(world().service<Input>().pointerPosition());
    return world().scene().physics().raycast(ray.origin, ray.direction);
}

bool pointerWentDown() { return world().service<Input>().pointerDown(); }

bool androidBackReleased() { return world().service<Input>().backKeyUp() && world().service<Device>().isAndroid(); }

}  // namespace hc
