#pragma once
// What the two camera-intro directors (levlstart, lvlStartlvl2) share: the rig,
// the intro actors and the hand-over of the controls to the player.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class CameraIntro : public Component {
public:
    ObjectRef hero;
    ObjectRef joystick, punchbtn, kickbtn;  // the controls shown at the hand-over
    ObjectRef cameraCube;                   // the intro rig, carrying chartercam and rotationCam
    ObjectRef cameracube2;                  // the pose the rig jumps to
    ObjectRef heroCube3;                    // the point the rig flies to
    ObjectRef mainCamera2;                  // the follow camera, sender of the "f_herostart" cue
    ObjectRef Gangster1, InnocentMurga, innocentmurga2, fake5, fake6;  // intro actors, hidden at the hand-over
    ObjectRef Enemy1;                                                  // the first real enemy, shown at the hand-over
    float speed = 10;                                                  // rig speed, units per second

protected:
    // Switches the rig's spinning camera and path camera.
    void setSpin(bool on) const;
    void setPath(bool on) const;
    // Puts the rig at cameracube2's position and rotation.
    void jumpRig() const;
    // Moves `o` straight toward heroCube3 by speed x frame time.
    void flyToHero(const ObjectRef& o) const;
    // The cue, the hero's radar, the controls on, the intro actors off; Enemy1 when `showEnemy`.
    void handOver(bool showEnemy) const;
};

}  // namespace hc
