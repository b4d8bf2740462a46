/*
 * Runs a get-in point from the parked dummy it sits on. onFrame offers the button by distance,
 * GetIn swaps the dummy for the drivable vehicle and hides itself last, and onEnable moves the
 * dummy when it is shown again. The inside_ flag links the two, so an ordinary first enable leaves
 * the dummy where content put it.
 */
#include "vehicles/VehicleDoor.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "vehicles/OnFootButtons.h"
#include "vehicles/VehicleScene.h"

namespace hc {

void VehicleDoor::onFrame() {
    const SceneObject* hero = scene().findWithTag("Player");
    // The limit is inclusive and height counts: with reach 5, a hero 3 units off on x and 4 on z
    // is just near enough. No hero found means the button goes away.
    const bool near = hero && glm::distance(hero->position(), object().position()) <= reach;
    if (SceneObject* b = button.get(); b && b->activeSelf() != near) b->setActive(near);
}

void VehicleDoor::onEnable() {
    // Shown again by the vehicle's way out: the parked vehicle stands where
    // the drivable one was left, not back where the hero first got in.
    if (!inside_) return;
    inside_ = false;
    // The place is taken only while the drivable vehicle is still active, so a way out has to show
    // the dummy before it hides the vehicle.
    if (const SceneObject* drive = vehicle.get(); drive && drive->activeInHierarchy())
        object().setPosition(drive->position());
}

void VehicleDoor::onDisable() { setShown(button, false); }

void VehicleDoor::GetIn() {
    SceneObject& dummy = object();
    if (SceneObject* drive = vehicle.get()) {
        // Placed before it is activated, so the vehicle never appears at its old position.
        drive->setPosition(dummy.position());
        drive->setRotation(dummy.rotation());
        drive->setActive(true);
    }
    for (const ObjectRef& o : show) setShown(o, true);
    // The on-foot buttons that were showing come back when the hero is on foot again.
    std::vector<ObjectRef> buttons;
    SceneObject* panel = scene().findWithTag("mybtns");
    for (const ObjectRef& o : hide) {
        const SceneObject* h = o.get();
        // Has to be read before the next line hides the object. Only direct children of the panel
        // that were showing are kept, so a button already hidden does not appear when the hero
        // gets out.
        if (h && h->activeSelf() && panel && h->parent() == panel) buttons.push_back(o);
        setShown(o, false);
    }
    if (panel && !buttons.empty())
        if (auto* back = panel->get<OnFootButtons>()) back->holdBack(buttons);
    setShown(button, false);
    inside_ = true;
    dummy.setActive(false);
}

namespace {

void check(const VehicleDoor& c, std::vector<ContentError>& out) {
    if (!c.button.get())
        checks::problem(c, out, "button", "button is not set (the get-in button)",
                        "set \"button\" to the path of a button bound to VehicleDoor.GetIn");
    if (!c.vehicle.get())
        checks::problem(c, out, "vehicle", "vehicle is not set (the drivable vehicle)",
                        "set \"vehicle\" to the path of the drivable vehicle");
    // Written as a negation so that a NaN reach is reported along with zero and negative ones.
    if (!(c.reach > 0))
        checks::problem(c, out, "reach", "reach must be above 0",
                        "set \"reach\" to the get-in distance in metres, such as 5");
    // Inside, the vehicle's controls are the only ones: every button of the
    // hero's panel goes with him.
    const std::vector<SceneObject*> panels = c.scene().taggedObjects("mybtns");
    if (panels.empty()) return;
    const SceneObject* panel = panels.front();
    for (std::size_t i = 0; i < panel->childCount(); ++i) {
        const SceneObject* b = panel->child(i);
        // Only direct children with a Button are checked; other objects on the panel may stay out
        // of the hide list.
        if (!b || !b->get<Button>()) continue;
        bool hidden = false;
        for (const ObjectRef& o : c.hide) hidden = hidden || o.get() == b;
        if (!hidden)
            checks::problem(c, out, "hide", "the on-foot button " + b->path() + " stays on screen in the vehicle",
                            "add \"" + b->path() + "\" to \"hide\"");
    }
}

const Registration<VehicleDoor> registration("VehicleDoor", [](ClassBuilder<VehicleDoor>& c) {
    c.field("button", &VehicleDoor::button);
    c.field("vehicle", &VehicleDoor::vehicle);
    c.field("show", &VehicleDoor::show);
    c.field("hide", &VehicleDoor::hide);
    c.field("reach", &VehicleDoor::reach);
    c.op("GetIn", &VehicleDoor::GetIn);
    c.check(&check);
});

}  // namespace
}  // namespace hc
