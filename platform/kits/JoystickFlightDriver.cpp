/*
 * Each frame turns the panel's state and the stick into a single controller move. onFrame first
 * rests or wakes the walker, then either takes the level step that stick::steer returns or, when
 * steer returns nothing, a step straight down. The walker's rest is state kept between frames, so
 * onDisable has to end it as well. checkFlier reports content that would leave the driver without
 * a stick, a controller or sensible speeds.
 */
#include "platform/kits/JoystickFlightDriver.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"
#include "platform/kits/StickDriving.h"
#include "platform/physics/CharacterController.h"

namespace hc {

bool JoystickFlightDriver::flying() const { return stick::shown(panel); }

void JoystickFlightDriver::onFrame() {
    const bool inAir = flying();
    // Must run even when not flying: this call with false is what wakes the walker after the panel
    // is hidden.
    walkerRest_.set(*this, inAir);
    if (!inAir) return;
    const float dt = stick::frameTime(world());
    if (dt <= 0) return;
    CharacterController* controller = get<CharacterController>();
    if (!controller) return;

    Vec3 delta(0);
    // steer also turns the object, so it must run just once a frame. An empty result means a
    // centred stick, not a failure, and gives the sink: 1.5 m/s over 0.1 s lowers him 0.15 m.
    // Steering and sinking never add up in one frame.
    if (const auto step = stick::steer(object(), stick::heldAxes(world(), joystick), turnSpeed, flySpeed, dt))
        delta += *step;
    else
        delta.y -= sinkSpeed * dt;
    controller->move(delta);
}

// Without this a driver disabled in mid-flight would leave the walker resting.
void JoystickFlightDriver::onDisable() { walkerRest_.set(*this, false); }

static void checkFlier(const JoystickFlightDriver& d, std::vector<ContentError>& out) {
    if (!d.panel.get())
        out.push_back(ContentError::about(d, "panel",
                                          "the flight driver has no on-screen flight stick, so it never flies",
                                          "set \"panel\" to the path of the flight stick's screen element"));
    if (!d.object().getByName("CharacterController"))
        out.push_back(ContentError::about(d, "", "the flight driver needs a CharacterController to move",
                                          "add a CharacterController to " + d.object().path()));
    if (d.joystick.empty())
        out.push_back(ContentError::about(d, "joystick", "the flight driver names no joystick",
                                          "set \"joystick\" to the flight stick's name (\"Fly_Joystick\")"));
    // The signs are fixed in onFrame, so a negative sinkSpeed would lift him. 0 is allowed: with
    // sinkSpeed 0 he hovers when the stick is let go.
    const std::pair<const char*, float> speeds[] = {
        {"flySpeed", d.flySpeed}, {"turnSpeed", d.turnSpeed}, {"sinkSpeed", d.sinkSpeed}};
    for (const auto& [field, value] : speeds)
        if (value < 0)
            out.push_back(ContentError::about(d, field, std::string(field) + " is below 0",
                                              std::string("set \"") + field + "\" to 0 or more"));
}

static const Registration<JoystickFlightDriver> registration("JoystickFlightDriver",
                                                             [](ClassBuilder<JoystickFlightDriver>& c) {
                                                                 c.field("joystick", &JoystickFlightDriver::joystick);
                                                                 c.field("panel", &JoystickFlightDriver::panel);
                                                                 c.field("flySpeed", &JoystickFlightDriver::flySpeed);
                                                                 c.field("turnSpeed", &JoystickFlightDriver::turnSpeed);
                                                                 c.field("sinkSpeed", &JoystickFlightDriver::sinkSpeed);
                                                                 c.check(&checkFlier);
                                                             });

}  // namespace hc
