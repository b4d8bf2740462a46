/*
 * Free functions that the vehicle components call to rearrange a scene: switching panel children,
 * cueing the camera, parking bodies, making effects and getting the hero out. They keep no state;
 * each looks up its objects at the time of the call, by tag or from what the caller passes, and
 * skips those it doesn't find. leaveVehicle builds on cameraCue and setPanelChildren, and its
 * order of steps matters because its last step may switch off the caller's own object.
 */
#include "vehicles/VehicleScene.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/Image.h"

namespace hc::vehicles {

namespace {

// The first active object tagged `tag`, else the first inactive one (a panel
// hidden with its parent still has its children switched one by one).
SceneObject* panelTagged(const Scene& scene, std::string_view tag) {
    if (SceneObject* o = scene.findWithTag(tag)) return o;
    const std::vector<SceneObject*> tagged = scene.taggedObjects(tag);
    return tagged.empty() ? nullptr : tagged.front();
}

}  // namespace

void setPanelChildren(const Component& by, std::string_view tag, std::initializer_list<int> indices, bool shown) {
    SceneObject* panel = panelTagged(by.scene(), tag);
    if (!panel) {
        debugLog(by.className() + " on \"" + by.object().path() + "\": no panel tagged \"" + std::string(tag) + "\"");
        return;
    }
    // An index with no child behind it is skipped, and the remaining ones are still switched.
    for (const int i : indices)
        if (SceneObject* child = panel->child(static_cast<std::size_t>(i))) child->setActive(shown);
}

void cameraCue(const Component& by, std::string_view message) {
    if (SceneObject* camera = by.scene().findWithTag("maincamera2")) camera->sendMessageUpwards(message);
}

void hideTagged(const Component& by, std::string_view tag) {
    if (SceneObject* o = by.scene().findWithTag(tag)) o->setActive(false);
}

void hideMapImages(const ObjectRef& map) {
    SceneObject* panel = map.get();
    if (!panel) return;
    // Accepts null, so a panel with missing children still gets the images it does have disabled.
    auto off = [](SceneObject* o) {
        if (o)
            if (Image* image = o->get<Image>()) image->setEnabled(false);
    };
    SceneObject* a = panel->child(0);
    SceneObject* b = a ? a->child(0) : nullptr;
    off(a);
    off(b);
    off(b ? b->child(1) : nullptr);
    off(a ? a->child(1) : nullptr);
}

void setKinematic(SceneObject* body, bool kinematic) {
    if (!body) return;
    if (PhysicsBody* physics = body->get<PhysicsBody>()) {
        // Parking clears the velocity before the switch; going back to dynamic leaves the velocity
        // alone.
        if (kinematic) physics->setVelocity(Vec3(0));
        physics->setKinematic(kinematic);
    }
}

SceneObject* effectAt(const Component& by, const TemplateRef& name, const Vec3& position, const Quat& rotation,
                      float seconds) {
    if (name.empty()) return nullptr;
    SceneObject* copy = by.world().instantiate(name, position, rotation);
    // With a positive `seconds` the returned pointer is good only until the timed removal, so
    // callers shouldn't keep it longer.
    if (copy && seconds > 0) by.world().destroy(copy, seconds);
    return copy;
}

void placeAt(SceneObject* object, const SceneObject* spot) {
    if (!object || !spot) return;
    object->setPosition(spot->position());
    object->setRotation(spot->rotation());
}

void leaveVehicle(const Component& by, const SceneObject* vehicle, const VehicleExit& exit) {
    if (SceneObject* dummy = exit.dummy) {
        dummy->setActive(true);
        // Without a vehicle the dummy is still shown, but where it already stands.
        if (vehicle) {
            dummy->setPosition(vehicle->position());
            if (exit.dummyTakesRotation) dummy->setRotation(vehicle->rotation());
        }
    }
    cameraCue(by, "SetTar2");
    if (SceneObject* hero = exit.hero) {
        hero->setActive(true);
        // Runs before the move below, so the exit point overrides any position this callback sets.
        if (exit.heroBack) exit.heroBack(*hero);
        // The exit point is child 0 of the object `by` sits on, not of `vehicle`, and only its
        // position is used: the hero keeps his rotation.
        if (const SceneObject* door = by.object().child(0)) hero->setPosition(door->position());
    }
    setPanelChildren(by, "mybtns", exit.buttons, true);
    for (const ObjectRef* o : exit.controls) setShown(*o, false);
    if (exit.onFoot) setShown(*exit.onFoot, true);
    // Hidden in list order, and the entries are dereferenced unchecked, so none may be a null
    // pointer.
    for (const ObjectRef* o : exit.after) setShown(*o, false);
}

void requireExitPoint(const Component& c, std::vector<ContentError>& out, const char* vehicle) {
    if (c.object().child(0)) return;
    // `vehicle` is a plain noun put into both texts: "jeep" gives "the jeep has no first child
    // (its exit point)".
    out.push_back(ContentError::about(
        c, "", std::string("the ") + vehicle + " has no first child (its exit point)",
        std::string("give the ") + vehicle + " a first child where the hero stands when he gets out"));
}

void setEnabledByName(SceneObject* object, std::string_view className, bool on) {
    if (!object) return;
    if (Component* c = object->getByName(className)) c->setEnabled(on);
}

}  // namespace hc::vehicles
