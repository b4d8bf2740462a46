#include "platform/kits/JoystickClimbDriver.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickCharacterDriver.h"
#include "platform/kits/JoystickKit.h"
#include "platform/physics/CharacterController.h"

namespace hc {

namespace {

// Longest stretch of time (s) one frame's climb covers, as for walking.
constexpr float kLongestFrame = 0.16f;

}  // namespace

bool JoystickClimbDriver::climbing() const {
    const SceneObject* shown = panel.get();
    return shown && shown->activeInHierarchy();
}

void JoystickClimbDriver::restWalker(bool rest) {
    if (rest == restedWalker_) return;
    if (JoystickCharacterDriver* walker = get<JoystickCharacterDriver>()) {
        if (rest && !walker->enabled()) return;  // someone else stopped it: not ours to give back
        walker->setEnabled(!rest);
        restedWalker_ = rest;
    } else {
        restedWalker_ = false;
    }
}

void JoystickClimbDriver::onFrame() {
    const bool onWall = climbing();
    restWalker(onWall);
    if (!onWall) return;
    const float dt = std::min(world().time().deltaTime, kLongestFrame);
    if (dt <= 0) return;
    CharacterController* controller = get<CharacterController>();
    if (!controller) return;
    const JoystickKit& kit = world().service<JoystickKit>();
    if (!kit.held(joystick)) return;
    const float up = std::clamp(kit.axes(joystick).y, -1.0f, 1.0f);
    if (up != 0) controller->move(Vec3(0, up * climbSpeed * dt, 0));
}

void JoystickClimbDriver::onDisable() { restWalker(false); }

static const Registration<JoystickClimbDriver> registration("JoystickClimbDriver", [](ClassBuilder<JoystickClimbDriver>& c) {
    c.field("joystick", &JoystickClimbDriver::joystick);
    c.field("panel", &JoystickClimbDriver::panel);
    c.field("climbSpeed", &JoystickClimbDriver::climbSpeed);
});

}  // namespace hc
