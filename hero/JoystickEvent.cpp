/*
 * Plays the hero's animator states from the movement stick and from two shared flags,
 * HeroController::aniControl and isFlying. The kit's events arrive through subscriptions held from
 * enable to disable or destroy, and each handler picks a state only when those flags allow it. The
 * frame step runs beside them: it plays the death state once herohealth::lifeEnd is set and starts
 * the timed release of aniControl.
 */
#include "hero/JoystickEvent.h"

#include <cmath>

#include "hero/HeroController.h"
#include "hero/herohealth.h"
#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/World.h"

namespace hc {

void JoystickEvent::onEnable() {
    JoystickKit& kit = world().service<JoystickKit>();
    // Drops tokens left from an earlier enable; without this a repeated enable would leave two
    // subscriptions and run each handler twice.
    unsubscribe();
    moveToken_ = kit.onMove(this, [this](const StickEvent& e) { On_JoystickMove(e); });
    endToken_ = kit.onMoveEnd(this, [this](const StickEvent& e) { On_JoystickMoveEnd(e); });
}

void JoystickEvent::onDisable() { unsubscribe(); }
void JoystickEvent::onDestroy() { unsubscribe(); }

void JoystickEvent::unsubscribe() {
    // Zero means not subscribed, so a destroy that follows a disable ends here.
    if (moveToken_ == 0 && endToken_ == 0) return;
    if (JoystickKit* kit = world().tryService<JoystickKit>()) {
        if (moveToken_) kit->unsubscribe(moveToken_);
        if (endToken_) kit->unsubscribe(endToken_);
    }
    moveToken_ = endToken_ = 0;
}

void JoystickEvent::play(const char* state) const {
    if (SceneObject* hero = person.get())
        if (Animator* anim = hero->get<Animator>()) anim->play(state);
}

void JoystickEvent::setBool(const char* name, bool value) const {
    if (SceneObject* hero = person.get())
        if (Animator* anim = hero->get<Animator>()) anim->setBool(name, value);
}

void JoystickEvent::On_JoystickMove(const StickEvent& move) {
    if (move.name != kMoveJoystick) return;
    const float y = move.axes.y;
    if (!HeroController::aniControl && !HeroController::isFlying) {
        // The sign of y is ignored: 0.3 and -0.3 walk, 0.5 and -0.5 run. A purely sideways push (y
        // exactly 0) matches neither branch and leaves the current state alone.
        if (y != 0 && std::fabs(y) < kRunThreshold) {
            play("walk");
            setBool("isidle", false);
            setBool("isReact", false);
        } else if (std::fabs(y) >= kRunThreshold) {
            play("run");
            setBool("isidle", false);
            setBool("isReact", false);
        }
    }
    if (HeroController::isFlying && y != 0) {
        play("Flying Mode");
        setBool("isidle", false);
        setBool("isReact", false);
    }
}

void JoystickEvent::On_JoystickMoveEnd(const StickEvent& move) {
    if (move.name != kMoveJoystick) return;
    // While an action holds the lock on foot, letting go plays nothing, so the strike is not cut
    // off by "idle".
    if (!HeroController::aniControl && !HeroController::isFlying) play("idle");
    if (HeroController::isFlying) play("Flying Mode");
}

void JoystickEvent::onFrame() {
    if (herohealth::lifeEnd) play("death");
    if (HeroController::aniControl) startSequence("againtrue");
}

Sequence JoystickEvent::againtrue() {
    co_await wait(1);
    HeroController::aniControl = false;
}

namespace {

const Registration<JoystickEvent> registration("JoystickEvent", [](ClassBuilder<JoystickEvent>& c) {
    c.field("person", &JoystickEvent::person,
            required("the hero whose states the stick picks").carrying("Animator", "the hero's locomotion states"));
    c.sequence("againtrue", &JoystickEvent::againtrue);
});

}  // namespace
}  // namespace hc
