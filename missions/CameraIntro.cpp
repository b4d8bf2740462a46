/*
 * Moves the intro rig and swaps the intro actors for the player's controls in small steps, leaving
 * their order to the derived director. The helpers keep no state of their own: the rig is looked
 * up afresh on each call, and a rig step does nothing when an object it needs is missing.
 */
#include "missions/CameraIntro.h"

#include "hero/chartercam.h"
#include "hero/rotationCam.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace hc {

namespace {}  // namespace

void CameraIntro::setSpin(bool on) const {
    if (SceneObject* rig = cameraCube.get())
        if (rotationCam* spin = rig->get<rotationCam>()) spin->setEnabled(on);
}

void CameraIntro::setPath(bool on) const {
    if (SceneObject* rig = cameraCube.get())
        if (chartercam* path = rig->get<chartercam>()) path->setEnabled(on);
}

void CameraIntro::jumpRig() const {
    SceneObject* rig = cameraCube.get();
    const SceneObject* pose = cameracube2.get();
    if (!rig || !pose) return;
    rig->setPosition(pose->position());
    rig->setRotation(pose->rotation());
}

void CameraIntro::flyToHero(const ObjectRef& ref) const {
    SceneObject* o = ref.get();
    const SceneObject* goal = heroCube3.get();
    if (!o || !goal) return;
    // One call covers one frame's step, 0.2 units at speed 10 and a 0.02 s frame, so the flight
    // needs a call every frame.
    o->setPosition(moveTowards(o->position(), goal->position(), speed * world().time().deltaTime));
}

void CameraIntro::handOver(bool showEnemy) const {
    if (SceneObject* cam = mainCamera2.get()) cam->sendMessageUpwards("f_herostart");
    if (SceneObject* h = hero.get())
        if (Component* radar = h->getByName("RadarSystem")) radar->setEnabled(true);
    for (const ObjectRef* r : {&joystick, &punchbtn, &kickbtn}) setShown(*r, true);
    for (const ObjectRef* r : {&Gangster1, &InnocentMurga, &innocentmurga2, &fake5, &fake6}) setShown(*r, false);
    // Passing false leaves Enemy1 as it was; it does not hide it.
    if (showEnemy) setShown(Enemy1, true);
}

}  // namespace hc
