/*
 * Translates SDL events into calls on the world's input, joystick and screen services. Mouse
 * events pass through gameHeld_, which remembers whether a press went to the game, so that a drag
 * stays with whoever received its start. Movement keys set four direction flags, and updateStick
 * turns their combined state into one stick position.
 */
#include "app/WindowInput.h"

#include "platform/services/Input.h"
#include "platform/kits/JoystickKit.h"
#include "platform/ui/Screen.h"
#include "platform/core/World.h"

namespace hc {

void WindowInput::handle(World& world, const SDL_Event& event, const PointerZones& ui) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // A drag begun in the game keeps feeding it even across the interface; with no button
            // held, motion over the interface is dropped.
            if (gameHeld_ || !ui.contains(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)))
                feedPointer(world, event.motion.x, event.motion.y, gameHeld_);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT &&
                !ui.contains(static_cast<float>(event.button.x), static_cast<float>(event.button.y))) {
                gameHeld_ = true;
                feedPointer(world, event.button.x, event.button.y, true);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // No zone test here: a press begun in the game must end there, or the pointer would
            // stay held after a release over the interface.
            if (event.button.button == SDL_BUTTON_LEFT && gameHeld_) {
                gameHeld_ = false;
                feedPointer(world, event.button.x, event.button.y, false);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode key = event.key.keysym.sym;
            // Auto-repeat is filtered out, so holding Escape queues a single back key.
            if (down && !event.key.repeat && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) {
                world.service<Input>().queueBackKey();
                break;
            }
            bool* direction = nullptr;
            if (key == SDLK_a || key == SDLK_LEFT) direction = &left_;
            if (key == SDLK_d || key == SDLK_RIGHT) direction = &right_;
            if (key == SDLK_w || key == SDLK_UP) direction = &up_;
            if (key == SDLK_s || key == SDLK_DOWN) direction = &down_;
            // Repeated key-down events leave the flag as it is, so the stick is touched only on a
            // real change.
            if (direction && *direction != down) {
                *direction = down;
                updateStick(world);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                world.service<Screen>().setSize(event.window.data1, event.window.data2);
            break;
        default:
            break;
    }
}

void WindowInput::feedPointer(World& world, int x, int y, bool held) {
    // Window pixels have their origin top-left, the game's bottom-left.
    const int height = world.service<Screen>().height();
    // In a window 720 high, y = 0 at the top becomes 720 and y = 700 becomes 20.
    world.service<Input>().setPointer(Vec2(static_cast<float>(x), static_cast<float>(height - y)), held);
}

void WindowInput::updateStick(World& world) {
    JoystickKit& kit = world.service<JoystickKit>();
    const Vec2 axes(static_cast<float>(right_) - static_cast<float>(left_),
                    static_cast<float>(up_) - static_cast<float>(down_));
    // Opposite keys cancel to zero, which counts as letting go; the test also keeps a zero vector
    // out of normalize, which would divide by zero. Up and right together give (1, 1), shortened
    // to about (0.71, 0.71).
    if (axes != Vec2(0)) {
        // Diagonals at full tilt would be longer than a real stick can reach.
        kit.hold(kMoveStick, glm::normalize(axes));
        stickHeld_ = true;
    } else if (stickHeld_) {
        // Reached only after the keys themselves held the stick, so a key change that leaves the
        // axes at zero doesn't release another holder's grip.
        kit.release(kMoveStick);
        stickHeld_ = false;
    }
}

}  // namespace hc
