#pragma once
// Turns window events into what the game reads: the mouse becomes the primary
// pointer, Escape (and the Android back key) the back key, WASD / the arrow
// keys hold the movement joystick, and resizes set the screen size.
#include <SDL.h>

#include <string>

#include "app/WindowOverlay.h"

namespace hc {

class World;

class WindowInput {
public:
    // The touch joystick the movement keys hold. The kit has no list of the
    // sticks the content uses, so this is the name the game's movement stick has.
    static inline const std::string kMoveStick = "MoveJoystick";

    // Feeds one event to the game. Presses inside `ui` (as last drawn) are the
    // interface's and stay out of the game; a release the game saw begin is
    // always passed on.
    void handle(World& world, const SDL_Event& event, const PointerZones& ui);

private:
    void feedPointer(World& world, int x, int y, bool held);
    void updateStick(World& world);

    bool gameHeld_ = false;  // the game saw the mouse button go down and not yet up
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool stickHeld_ = false;
};

}  // namespace hc
