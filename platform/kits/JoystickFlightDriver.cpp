#include "platform/kits/JoystickFlightDriver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickCharacterDriver.h"
#include "platform/kits/JoystickKit.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Camera.h"

namespace hc {

namespace {

// Longest stretch of time (s) one frame's flight covers, as for walking.
constexpr float kLongestFrame = 0.16f;

}  // namespace

bool JoystickFlightDriver::flying() const {
    const SceneObject* shown = panel.get();
    return shown && shown->activeInHierarchy();
}

void JoystickFlightDriver::restWalker(bool rest) {
    if (rest == restedWalker_) return;
    if (JoystickCharacterDriver* walker = get<JoystickCharacterDriver>()) {
        if (rest && !walker->enabled()) return;  // someone else stopped it: not ours to give back
        walker->setEnabled(!rest);
        restedWalker_ = rest;
    } else {
        restedWalker_ = false;
    }
}

void JoystickFlightDriver::onFrame() {
    const bool inAir = flying();
    restWalker(inAir);
    if (!inAir) return;
    const float dt = std::min(world().time().deltaTime, kLongestFrame);
    if (dt <= 0) return;
    CharacterController* controller = get<CharacterController>();
    if (!controller) return;

    Vec3 delta(0);
    const JoystickKit& kit = world().service<JoystickKit>();
    const Vec2 axes = kit.held(joystick) ? kit.axes(joystick) : Vec2(0);
    const float deflection = std::min(1.0f, glm::length(axes));
    if (deflection > 1e-4f) {
        const Camera* camera = Camera::main();
        const float viewYaw = camera ? camera->object().eulerAngles().y : 0.0f;
        const float stickYaw = std::atan2(axes.x, axes.y) * kRadToDeg;
        SceneObject& self = object();
        const Vec3 euler = self.eulerAngles();
        const float yaw = moveTowardsAngle(euler.y, viewYaw + stickYaw, turnSpeed * dt);
        self.setEulerAngles({euler.x, yaw, euler.z});
        delta += quatFromEuler({0, yaw, 0}) * Vec3(0, 0, 1) * (flySpeed * deflection * dt);
    } else {
        delta.y -= sinkSpeed * dt;
    }
    controller->move(delta);
}

void JoystickFlightDriver::onDisable() { restWalker(false); }

static void checkFlier(const JoystickFlightDriver& d, std::vector<ContentError>& out) {
    if (!d.panel.get())
        out.push_back(ContentError::about(d, "panel", "the flight driver has no on-screen flight stick, so it never flies",
                                          "set \"panel\" to the path of the flight stick's screen element"));
    if (!d.object().getByName("CharacterController"))
        out.push_back(ContentError::about(d, "", "the flight driver needs a CharacterController to move",
                                          "add a CharacterController to " + d.object().path()));
    if (d.joystick.empty())
        out.push_back(ContentError::about(d, "joystick", "the flight driver names no joystick",
                                          "set \"joystick\" to the flight stick's name (\"Fly_Joystick\")"));
    const std::pair<const char*, float> speeds[] = {
        {"flySpeed", d.flySpeed}, {"turnSpeed", d.turnSpeed}, {"sinkSpeed", d.sinkSpeed}};
    for (const auto& [field, value] : speeds)
        if (value < 0)
            out.push_back(ContentError::about(d, field, std::string(field) + " is below 0",
                                              std::string("set \"") + field + "\" to 0 or more"));
}

static const Registration<JoystickFlightDriver> registration("JoystickFlightDriver", [](ClassBuilder<JoystickFlightDriver>& c) {
    c.field("joystick", &JoystickFlightDriver::joystick);
    c.field("panel", &JoystickFlightDriver::panel);
    c.field("flySpeed", &JoystickFlightDriver::flySpeed);
    c.field("turnSpeed", &JoystickFlightDriver::turnSpeed);
    c.field("sinkSpeed", &JoystickFlightDriver::sinkSpeed);
    c.check(&checkFlier);
});

}  // namespace hc
