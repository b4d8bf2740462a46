#pragma once
// Small scene chores shared by the vehicle components: the control panels by
// child number, camera cues, and switching a body between kinematic and
// dynamic.
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/SceneObject.h"

namespace hc::vehicles {

// Activates or deactivates children `indices` of the first active object tagged `tag`.
void setPanelChildren(const Component& by, std::string_view tag, std::initializer_list<int> indices, bool shown);

// Sends the camera cue `message` to the first active object tagged "maincamera2".
void cameraCue(const Component& by, std::string_view message);

// Deactivates the first active object tagged `tag`.
void hideTagged(const Component& by, std::string_view tag);

// Disables the four images of a minimap panel: on its child 0 (A), on A's
// child 0 (B), on B's child 1 and on A's child 1.
void hideMapImages(const ObjectRef& map);

// Makes the PhysicsBody of `body` kinematic (parked) or dynamic (driven).
void setKinematic(SceneObject* body, bool kinematic);

// Copies the template `name` at a pose and removes the copy after `seconds` (0: it stays).
SceneObject* effectAt(const Component& by, const TemplateRef& name, const Vec3& position, const Quat& rotation,
                      float seconds);

// Puts `object` at the position and rotation of `spot`.
void placeAt(SceneObject* object, const SceneObject* spot);

// What getting out of a vehicle swaps back: the parked dummy for the
// vehicle, the hero and his on-foot controls for the vehicle's controls.
struct VehicleExit {
    SceneObject* dummy = nullptr;                        // the parked vehicle put in the driven one's place
    bool dummyTakesRotation = false;                     // also turn the dummy as the vehicle stands
    SceneObject* hero = nullptr;                         // put at the vehicle's first child (its exit point)
    std::function<void(SceneObject&)> heroBack{};        // what else the hero does once active (may be empty)
    std::initializer_list<int> buttons{};                // children of the panel tagged "mybtns" shown again
    std::initializer_list<const ObjectRef*> controls{};  // the vehicle's buttons and joysticks, hidden
    const ObjectRef* onFoot = nullptr;                   // the hero's joysticks, shown
    std::initializer_list<const ObjectRef*> after{};     // hidden last (the vehicle itself goes last)
};

// Gets the hero out of the vehicle `by` sits on, in this order: the dummy
// active at the vehicle's pose, the follow camera cued back ("SetTar2"), the
// hero active at the exit point, his buttons, the controls swapped, then
// `after`. Deactivating the vehicle ends its sequences, so nothing of `by`
// may run after this returns.
void leaveVehicle(const Component& by, const SceneObject* vehicle, const VehicleExit& exit);

// The content check of a vehicle component: a problem when the vehicle has no
// first child, its exit point.
void requireExitPoint(const Component& c, std::vector<ContentError>& out, const char* vehicle);

// Enables or disables the component of class `className` on `object`.
void setEnabledByName(SceneObject* object, std::string_view className, bool on);

}  // namespace hc::vehicles
