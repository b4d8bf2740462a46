/*
 * Turns the stick's height into one vertical controller step a frame. onFrame first settles who
 * moves the character, through walkerRest_, and only then works out the step; an upward step must
 * pass wallAhead, which probes the scene's physics, before the controller gets it. onDisable hands
 * the character back to the walker, and checkClimber reports missing links of this chain as
 * content errors.
 */
#include "platform/kits/JoystickClimbDriver.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/kits/StickDriving.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

namespace {

// How far in front of the character's surface a wall still holds him, m.
constexpr float kGrip = 0.6f;
// Height above the feet where the hands and feet must find the wall, m.
constexpr float kFootHold = 0.1f;

}  // namespace

bool JoystickClimbDriver::climbing() const { return stick::shown(panel); }

void JoystickClimbDriver::onFrame() {
    const bool onWall = climbing();
    // Comes before the early returns, so the walker wakes in the frame the panel hides and keeps
    // resting through a pause.
    walkerRest_.set(*this, onWall);
    if (!onWall) return;
    const float dt = stick::frameTime(world());
    if (dt <= 0) return;
    CharacterController* controller = get<CharacterController>();
    if (!controller) return;
    const float up = std::clamp(stick::heldAxes(world(), joystick).y, -1.0f, 1.0f);
    const float dy = up * climbSpeed * dt;
    // Probes at the height after the step: 2.5 m/s over 0.02 s is 0.05 m, so the ray starts 0.15 m
    // above the present position. With no wall there the whole step is dropped, not shortened.
    // Steps down are not probed.
    if (dy > 0 && !wallAhead(object().position().y + dy + kFootHold, controller->radius)) return;  // the top
    if (dy != 0) controller->move(Vec3(0, dy, 0));
}

bool JoystickClimbDriver::wallAhead(float height, float radius) const {
    const SceneObject& self = object();
    Vec3 origin = self.position();
    origin.y = height;
    // The ray starts at the object's position, not at its surface, so the radius adds to the
    // reach: 0.4 m gives 1 m. All hits are needed, as a trigger or his own collider may lie before
    // the wall.
    for (const RayHit& hit : scene().physics().raycastAll(origin, self.forward(), radius + kGrip)) {
        const SceneObject* other = hit.object.get();
        const auto* collider = dynamic_cast<const Collider*>(hit.collider);
        if (!other || (collider && collider->isTrigger)) continue;
        bool own = false;
        // Walks up the parents, so a collider on a child object counts as his own too.
        for (const SceneObject* o = other; o && !own; o = o->parent()) own = o == &self;
        if (own) continue;
        return true;
    }
    return false;
}

void JoystickClimbDriver::onDisable() { walkerRest_.set(*this, false); }

static void checkClimber(const JoystickClimbDriver& d, std::vector<ContentError>& out) {
    if (!d.panel.get())
        out.push_back(ContentError::about(d, "panel",
                                          "the climbing driver has no on-screen climbing stick, so it never climbs",
                                          "set \"panel\" to the path of the climbing stick's screen element"));
    if (!d.object().getByName("CharacterController"))
        out.push_back(ContentError::about(d, "", "the climbing driver needs a CharacterController to move",
                                          "add a CharacterController to " + d.object().path()));
    if (d.joystick.empty())
        out.push_back(ContentError::about(d, "joystick", "the climbing driver names no joystick",
                                          "set \"joystick\" to the climbing stick's name (\"Climb_Joystick\")"));
}

// The messages of checkClimber quote these field names; change both together.
static const Registration<JoystickClimbDriver> registration("JoystickClimbDriver",
                                                            [](ClassBuilder<JoystickClimbDriver>& c) {
                                                                c.field("joystick", &JoystickClimbDriver::joystick);
                                                                c.field("panel", &JoystickClimbDriver::panel);
                                                                c.field("climbSpeed", &JoystickClimbDriver::climbSpeed);
                                                                c.check(&checkClimber);
                                                            });

}  // namespace hc
