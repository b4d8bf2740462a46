#pragma once
// Turns window events into what the game reads, through an InputLog (so a
// session can be recorded and replayed): the mouse is the primary pointer,
// finger events are touches, Escape (and the Android back key) the back key;
// W A S D or the arrow keys hold the stick the player steers with (the stick
// of every enabled joystick driver in the scene, else the movement stick);
// each on-screen button has its own key (ButtonKeys; the overlay writes it on
// the button), and so has each thing in the world a menu answers a tap on (the
// story boards, the showroom's arrows and Select), which its key taps; a game controller's left stick and d-pad hold that stick, its
// right stick the second stick of a two-stick driver, its face buttons and
// shoulders press the buttons of fixed keys (kPadKeys), Start pauses and Back
// is the back key. Resizes set the screen size.
#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/window/WindowOverlay.h"
#include "platform/core/Math.h"

namespace hc {

class InputLog;
class World;

class WindowInput {
public:
    static inline const std::string kMoveStick = "MoveJoystick";
    // The name ButtonKeys gives key `key` ("J", "Enter", "F5", ...), or "" for a key no button takes.
    [[nodiscard]] static std::string keyName(SDL_Keycode key);
    // Controller buttons A, B, X, Y, left and right shoulder, Start: each presses
    // the first shown button of one of its keys (A is a dialog's main choice or Punch).
    static inline const std::array<std::vector<std::string>, 7> kPadKeys = {
        {{"Enter", "J"}, {"Backspace", "K"}, {"F5", "L"}, {"U", "Space"}, {"G", "I"}, {"C", "O", "X"}, {"P"}}};

    explicit WindowInput(InputLog& log);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // Feeds one event to the game. Presses inside `ui` (as last drawn) are the
    // interface's and stay out of the game; a release the game saw begin is
    // always passed on. A key or controller button bound to an action button
    // of `ui` presses it.
    void handle(World& world, const SDL_Event& event, const PointerZones& ui);
    // Once a frame, before it runs: the sticks follow the keys and the controller.
    void update(World& world);
    // Forgets what it held and which keys were down (the built-in player took
    // the game, or gave it back): from now on only new presses count.
    void forget();

private:
    void feedPointer(World& world, int x, int y, bool held);
    // Presses the shown button of the first of `keys` that one has; false when none has.
    bool pressKey(World& world, const PointerZones& ui, const std::vector<std::string>& keys);
    void drag(World& world, const PointerZones::Stick& stick, float x, float y);
    bool q_ = false, e_ = false, r_ = false, f_ = false;  // the second stick's keys
    // The sticks the player steers with now: [0] moves, [1] the second stick (may be empty).
    static std::array<std::string, 2> steeredSticks(World& world);

    InputLog& log_;
    bool gameHeld_ = false;  // the game saw the mouse button go down and not yet up
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    std::array<std::string, 2> held_;  // sticks held by keys or the controller, as last fed
    std::array<Vec2, 2> fed_{};
    int dragStick_ = -1;  // index into the zones' sticks of the stick the mouse drags
    std::string dragName_;
    struct Pad;
    std::unique_ptr<Pad> pad_;
};

}  // namespace hc
