#pragma once
// Presses the on-screen button a tap of the primary pointer lands on, as the
// phone's interface does: the pointer goes down and comes up on the same
// button, the one drawn on top at that point (an image laid over it takes the
// tap; a bare text lets it through; an icon inside a button belongs to it),
// and the button reacts to presses then. The press happens at the start of
// the frame in which the pointer comes up, before any component hook.
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Service.h"

namespace hc {

class Button;
class Scene;
class SceneObject;

class ButtonTaps : public Service {
public:
    explicit ButtonTaps(World&) {}

    void beginFrame(World& world) override;

    // The element drawn on top at screen pixel `point` (origin bottom-left):
    // the last active one in the screen stack (ScreenStack) with an image or a
    // button there, or null.
    [[nodiscard]] static SceneObject* topAt(const Scene& scene, Vec2 point);
    // The button that element belongs to at `point` (itself or the nearest parent
    // whose rectangle holds the point), or null when it is no part of a button.
    [[nodiscard]] static Button* buttonOf(SceneObject* top, Vec2 point);
    // The button a tap at `point` would reach, or null.
    [[nodiscard]] static Button* buttonAt(const Scene& scene, Vec2 point) {
        return buttonOf(topAt(scene, point), point);
    }

private:
    ObjectRef downOn_;  // the button the pointer went down on
};

}  // namespace hc
