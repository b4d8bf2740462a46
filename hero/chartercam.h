#pragma once
// The path camera rig of the story scenes: it travels through the children of
// pathsGiven in order and round again, and when its look-ahead ray meets the
// stop marker ("cubeStop") it hands over to the spinning camera (rotationCam)
// on the same object and switches itself off.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class chartercam : public Component {
public:
    float speed = 5;                 // units per second
    ObjectRef pathsGiven;            // the path; its children, in order, are the points
    std::vector<ObjectRef> Targets;  // the points, gathered when the rig starts
    int counter = 0;                 // index of the point the rig is heading for
    bool isComplete = false;         // the last point has been reached
    Vec3 frontoffSets{0, 0, 0};      // added to the rig's position for the look-ahead ray's origin
    RayHit hit;                      // the last look-ahead hit

    void onStart() override;
    void onFrame() override;

private:
    void move();
};

}  // namespace hc
