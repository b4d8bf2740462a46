/*
 * Turns a tap on this object into a switch of the inside camera. onCreate finds the camera object
 * by tag and onStart takes the main camera, through which onFrame then casts the pointer ray. A
 * tap that hits this object flips FlagForCameraChange, and the flag decides both the inside
 * camera's active state and the sprite shown. The content check at the end reports a scene in
 * which no tap could find the switch or nothing could be switched.
 */
#include "hero/CameraSwitchScript.h"

#include "flow/PointerRay.h"
#include "flow/SceneTraits.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/services/Audio.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"

namespace hc {

void CameraSwitchScript::onCreate() {
    // The inside camera is usually off when the scene loads, so inactive objects count too.
    if (const std::vector<SceneObject*> tagged = scene().taggedObjects("innerCamera"); !tagged.empty()) {
        // With several tagged objects the first one wins, and it replaces whatever content put in
        // the field.
        InsideCamera = tagged.front();
        return;
    }
    debugLog("CameraSwitchScript on " + object().path() + ": no object tagged \"innerCamera\"");
}

void CameraSwitchScript::onStart() {
    // In a scene with the noUpperCamera trait the field is not filled here, and without a camera
    // onFrame drops each tap.
    if (!SceneTraits::of(world()).noUpperCamera) {
        SceneObject* main = scene().findWithTag("MainCamera");
        UpperCamera = main ? main->get<Camera>() : nullptr;
    }
    showSprite(cam1);
}

void CameraSwitchScript::showSprite(const std::string& sprite) {
    // An empty name leaves the present sprite alone, so cam1 or cam2 may be left unset.
    if (Image* image = get<Image>(); image && !sprite.empty()) image->sprite = sprite;
}

void CameraSwitchScript::CameraEnableDisable(int on) {
    if (SceneObject* inside = InsideCamera.get()) inside->setActive(on != 0);
}

void CameraSwitchScript::onFrame() {
    if (!pointerWentDown()) return;
    const Camera* camera = UpperCamera.get();
    if (!camera) return;
    const std::optional<RayHit> under = pointerRayHit(camera);
    // The hit object must be the switch itself; a hit on a child or on something else is ignored.
    if (!under || under->object.get() != &object()) return;
    if (!clip.empty()) {
        // Without a SoundSource of its own the switch plays the clip at its position through the
        // Audio service.
        if (SoundSource* source = get<SoundSource>()) source->playOneShot(clip);
        else
            world().service<Audio>().playAtPoint(clip.name, position());
    }
    // The flag flips first because both calls below read it: from false, a tap gives true,
    // CameraEnableDisable(1) and cam2; the next gives false, 0 and cam1.
    FlagForCameraChange = !FlagForCameraChange;
    CameraEnableDisable(FlagForCameraChange ? 1 : 0);
    showSprite(FlagForCameraChange ? cam2 : cam1);
}

namespace {

void checkSwitch(const CameraSwitchScript& sw, std::vector<ContentError>& out) {
    // An object that belongs to no scene counts as having no inside camera, so the problem is
    // reported rather than a null scene read.
    const Scene* scene = sw.object().scene();
    const bool inside = scene && !scene->taggedObjects("innerCamera").empty();
    if (!inside)
        checks::problem(sw, out, "", "no object tagged \"innerCamera\" to switch",
                        "tag the inside camera \"innerCamera\"");
    if (!sw.object().get<Collider>())
        checks::problem(sw, out, "", "the switch has no collider, so a tap never finds it",
                        "add a BoxCollider to " + sw.object().path());
}

}  // namespace

static const Registration<CameraSwitchScript> registration(
    "CameraSwitchScript", [](ClassBuilder<CameraSwitchScript>& c) {
        c.field("FlagForCameraChange", &CameraSwitchScript::FlagForCameraChange);
        c.field("InsideCamera", &CameraSwitchScript::InsideCamera);
        c.field("UpperCamera", &CameraSwitchScript::UpperCamera);
        c.field("clip", &CameraSwitchScript::clip);
        c.field("cam1", &CameraSwitchScript::cam1);
        c.field("cam2", &CameraSwitchScript::cam2);
        c.op("CameraEnableDisable", &CameraSwitchScript::CameraEnableDisable);
        c.check(&checkSwitch);
    });

}  // namespace hc
