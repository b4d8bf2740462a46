/*
 * Turns SDL events and polled controller state into the game's own input events, which reach the
 * world through the input log. Single happenings, such as pointer moves, touches, button presses
 * and size changes, are fed as they arrive, while steering keys just set flags. The regular update
 * joins those flags with the controller's sticks and holds or releases the on-screen stick that
 * the active driver listens to. A mouse drag on a stick and the keys can meet on the same stick,
 * so both sides share the drag state.
 */
#include "app/window/WindowInput.h"

#include <cmath>
#include <string_view>

#include "app/session/Record.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickCarDriver.h"
#include "platform/kits/JoystickCharacterDriver.h"
#include "platform/kits/JoystickClimbDriver.h"
#include "platform/kits/JoystickFlightDriver.h"
#include "platform/kits/JoystickHelicopterDriver.h"
#include "platform/kits/JoystickTankDriver.h"
#include "platform/services/Input.h"
#include "platform/ui/Screen.h"

namespace hc {

namespace {

constexpr float kDeadZone = 0.2f;  // of a controller stick's reach

// Inside the dead zone the axis reads 0, and outside it the value is not rescaled: 6000 / 32767 =
// 0.18 gives 0, 8000 gives 0.24. The clamp catches -32768, which would fall just below -1.
float padAxis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.f;
    return std::fabs(v) < kDeadZone ? 0.f : std::fmax(-1.f, std::fmin(1.f, v));
}

// Shortens (1, 1) to about (0.71, 0.71) and leaves shorter vectors alone, so a half tilt stays a
// half tilt.
Vec2 clampToCircle(Vec2 v) {
    const float l = glm::length(v);
    return l > 1 ? v / l : v;
}

}  // namespace

// The first game controller plugged in.
struct WindowInput::Pad {
    SDL_GameController* controller = nullptr;
    ~Pad() {
        if (controller) SDL_GameControllerClose(controller);
    }
};

WindowInput::WindowInput(InputLog& log) : log_(log), pad_(std::make_unique<Pad>()) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // best effort: without it the keyboard and mouse serve
}

WindowInput::~WindowInput() {
    // The controller has to be closed while its subsystem is still up; left to the member's own
    // destruction, it would be closed after the quit below.
    pad_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void WindowInput::handle(World& world, const SDL_Event& event, const PointerZones& ui) {
    const int width = world.service<Screen>().width(), height = world.service<Screen>().height();
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
            // The zones are passed in anew with each event, so the remembered index is checked
            // against the current list.
            if (dragStick_ >= 0 && static_cast<std::size_t>(dragStick_) < ui.sticks.size()) {
                drag(world, ui.sticks[static_cast<std::size_t>(dragStick_)], static_cast<float>(event.motion.x),
                     static_cast<float>(event.motion.y));
            } else if (gameHeld_ ||
                       !ui.contains(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))) {
                feedPointer(world, event.motion.x, event.motion.y, gameHeld_);
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            const float x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
            if (ui.contains(x, y)) break;
            for (std::size_t i = 0; i < ui.sticks.size(); ++i) {
                const PointerZones::Stick& s = ui.sticks[i];
                if (std::hypot(x - s.x, y - s.y) <= s.radius) {
                    dragStick_ = static_cast<int>(i);
                    // The name is kept beside the index so that the release can be fed even if the
                    // stick is no longer in the zones.
                    dragName_ = s.name;
                    drag(world, s, x, y);
                    // Leaves before the world pointer is pressed, so a drag on a stick doesn't
                    // also tap the scene.
                    return;
                }
            }
            gameHeld_ = true;
            feedPointer(world, event.button.x, event.button.y, true);
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
            if (dragStick_ >= 0) {
                log_.feed(world, {InputEvent::Kind::Release, 0, 0, 0, 0, dragName_});
                dragStick_ = -1;
            } else if (gameHeld_) {
                gameHeld_ = false;
                feedPointer(world, event.button.x, event.button.y, false);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int phase = event.type == SDL_FINGERDOWN ? static_cast<int>(TouchPhase::Began)
                              : event.type == SDL_FINGERUP ? static_cast<int>(TouchPhase::Ended)
                                                           : static_cast<int>(TouchPhase::Moved);
            // Finger ids are SDL's; the game numbers its touches from 1 (0 is the mouse's tap).
            const int id = 1 + static_cast<int>(event.tfinger.fingerId & 0xffff);
            // SDL gives finger positions as fractions from the top left, so they are scaled to
            // pixels and y is turned over: 0.25 on a height of 720 becomes 540.
            log_.feed(world, {InputEvent::Kind::Touch,
                              event.tfinger.x * static_cast<float>(width),
                              (1 - event.tfinger.y) * static_cast<float>(height),
                              id,
                              phase,
                              {}});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode key = event.key.keysym.sym;
            // Key repeats are left out, so holding the key goes back one step, not many.
            if (down && !event.key.repeat && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) {
                log_.feed(world, {InputEvent::Kind::Back, 0, 0, 0, 0, {}});
                break;
            }
            if (down && !event.key.repeat)
                if (const std::string name = keyName(key); !name.empty()) pressKey(world, ui, {name});
            // Steering keys set a flag on press and clear it on release, and update reads the
            // flags. No button is pressed as well, because keyName returns an empty name for these
            // letters.
            bool* direction = nullptr;
            if (key == SDLK_a || key == SDLK_LEFT) direction = &left_;
            if (key == SDLK_d || key == SDLK_RIGHT) direction = &right_;
            if (key == SDLK_w || key == SDLK_UP) direction = &up_;
            if (key == SDLK_s || key == SDLK_DOWN) direction = &down_;
            if (key == SDLK_q) direction = &q_;
            if (key == SDLK_e) direction = &e_;
            if (key == SDLK_r) direction = &r_;
            if (key == SDLK_f) direction = &f_;
            if (direction) *direction = down;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // A second controller is ignored while one is open. The id is a device index here but
            // an instance id in the removal event, hence the joystick lookup there.
            if (!pad_->controller) pad_->controller = SDL_GameControllerOpen(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_->controller &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_->controller)) == event.cdevice.which) {
                SDL_GameControllerClose(pad_->controller);
                pad_->controller = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN: {
            const auto b = static_cast<SDL_GameControllerButton>(event.cbutton.button);
            if (b == SDL_CONTROLLER_BUTTON_START) {
                // The key list holds the four face buttons at 0 to 3, in SDL's order, the
                // shoulders at 4 and 5 and Start at 6.
                pressKey(world, ui, kPadKeys[6]);
            } else if (b == SDL_CONTROLLER_BUTTON_BACK) {
                log_.feed(world, {InputEvent::Kind::Back, 0, 0, 0, 0, {}});
            } else if (b <= SDL_CONTROLLER_BUTTON_Y) {
                pressKey(world, ui, kPadKeys[static_cast<std::size_t>(b)]);  // A, B, X, Y
            } else if (b == SDL_CONTROLLER_BUTTON_LEFTSHOULDER || b == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) {
                pressKey(world, ui, kPadKeys[b == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ? 4 : 5]);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                log_.feed(world, {InputEvent::Kind::Size, 0, 0, event.window.data1, event.window.data2, {}});
            break;
        default: break;
    }
}

void WindowInput::drag(World& world, const PointerZones::Stick& stick, float x, float y) {
    // Offsets are measured in stick radii with y pointing up: for a stick at (100, 600) of radius
    // 80, the pointer at (140, 600) gives (0.5, 0). Beyond the rim the direction is kept and the
    // length held at 1. The lower bound of 1 avoids dividing by a zero radius.
    const Vec2 axes = clampToCircle(Vec2(x - stick.x, stick.y - y) / std::fmax(1.f, stick.radius));
    log_.feed(world, {InputEvent::Kind::Hold, axes.x, axes.y, 0, 0, stick.name});
}

// Buttons on screen come before things in the world, and the first match takes the press, so one
// key sets off one thing. False means that nothing uses these keys.
bool WindowInput::pressKey(World& world, const PointerZones& ui, const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        for (const PointerZones::Action& a : ui.actions)
            if (a.key == key) {
                log_.feed(world, {InputEvent::Kind::Press, 0, 0, a.index, 0, {}});
                return true;
            }
    // A thing in the world is tapped as the mouse taps it: down and up at its middle.
    for (const std::string& key : keys)
        for (const PointerZones::Tap& t : ui.taps)
            if (t.key == key) {
                const int x = static_cast<int>(std::lround(t.x)), y = static_cast<int>(std::lround(t.y));
                feedPointer(world, x, y, true);
                feedPointer(world, x, y, false);
                return true;
            }
    return false;
}

std::string WindowInput::keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        const char c = static_cast<char>('A' + (key - SDLK_a));
        // The steering keys hold sticks; no button takes them.
        for (const char steer : std::string_view("WASDQERF"))
            if (c == steer) return "";
        return std::string(1, c);
    }
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Enter";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_SPACE: return "Space";
        default: return "";
    }
}

void WindowInput::feedPointer(World& world, int x, int y, bool held) {
    // Window pixels have their origin top-left, the game's bottom-left.
    const int height = world.service<Screen>().height();
    log_.feed(world, {InputEvent::Kind::Pointer, static_cast<float>(x), static_cast<float>(height - y), held, 0, {}});
}

// Slot 0 is the main stick and slot 1 the helicopter's lift. The first name offered keeps a slot,
// so the scene's object order decides between objects and the order of the tests below decides
// within one.
std::array<std::string, 2> WindowInput::steeredSticks(World& world) {
    std::array<std::string, 2> sticks;
    auto offer = [&](std::size_t slot, const std::string& name) {
        if (sticks[slot].empty()) sticks[slot] = name;
    };
    for (const SceneObject* o : world.scene().allObjects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        if (const auto* d = o->get<JoystickHelicopterDriver>(); d && d->enabled()) {
            offer(0, d->moveJoystick);
            offer(1, d->liftJoystick);
        }
        if (const auto* d = o->get<JoystickCarDriver>(); d && d->enabled()) offer(0, d->joystick);
        if (const auto* d = o->get<JoystickTankDriver>(); d && d->enabled()) offer(0, d->joystick);
        // Climbing and flight drivers count just while they are in use; otherwise the walking
        // driver on the same object can take the slot.
        if (const auto* d = o->get<JoystickClimbDriver>(); d && d->enabled() && d->climbing()) offer(0, d->joystick);
        if (const auto* d = o->get<JoystickFlightDriver>(); d && d->enabled() && d->flying()) offer(0, d->joystick);
        if (const auto* d = o->get<JoystickCharacterDriver>(); d && d->enabled()) offer(0, d->joystick);
    }
    // Slot 1 has no such fallback and may stay empty, in which case update feeds nothing for it.
    if (sticks[0].empty()) sticks[0] = kMoveStick;
    return sticks;
}

// Clears the memory without feeding a Release, so update won't later release sticks it held
// before. A key still held down counts again from its next key event, a repeat included. The
// controller stays open, as its state is polled afresh.
void WindowInput::forget() {
    held_ = {};
    fed_ = {};
    left_ = right_ = up_ = down_ = false;
    q_ = e_ = r_ = f_ = false;
    dragStick_ = -1;
    dragName_.clear();
    gameHeld_ = false;
}

void WindowInput::update(World& world) {
    // Opposite keys cancel out to 0.
    std::array<Vec2, 2> want{
        Vec2(static_cast<float>(right_) - static_cast<float>(left_),
             static_cast<float>(up_) - static_cast<float>(down_)),
        Vec2(static_cast<float>(e_) - static_cast<float>(q_), static_cast<float>(r_) - static_cast<float>(f_))};
    if (SDL_GameController* pad = pad_->controller) {
        Vec2 dpad(static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                      static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)),
                  static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) -
                      static_cast<float>(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)));
        // SDL's stick axes grow downwards, so y is negated to make up positive.
        want[0] += dpad + Vec2(padAxis(pad, SDL_CONTROLLER_AXIS_LEFTX), -padAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        want[1] += Vec2(padAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX), -padAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    }
    // Finding the steered sticks walks through the scene's objects, so it is skipped while nothing
    // is wanted and nothing is held.
    const bool anyWanted = want[0] != Vec2(0) || want[1] != Vec2(0);
    const std::array<std::string, 2> sticks = anyWanted || !held_[0].empty() || !held_[1].empty()
                                                  ? steeredSticks(world)
                                                  : std::array<std::string, 2>{};
    for (std::size_t i = 0; i < 2; ++i) {
        // Diagonals at full tilt would be longer than a real stick can reach.
        const Vec2 axes = clampToCircle(want[i]);
        const std::string name = axes != Vec2(0) ? sticks[i] : std::string();
        if (!held_[i].empty() && held_[i] != name) {
            // When the mouse is dragging this same stick, the Release is left to the mouse button,
            // or the drag would be cut off. The stick is forgotten here either way.
            if (held_[i] != dragName_ || dragStick_ < 0)
                log_.feed(world, {InputEvent::Kind::Release, 0, 0, 0, 0, held_[i]});
            held_[i].clear();
        }
        // Feeds a Hold when the stick or its tilt has changed, so a key held steadily gives one
        // event and not one per update.
        if (!name.empty() && (held_[i] != name || fed_[i] != axes)) {
            log_.feed(world, {InputEvent::Kind::Hold, axes.x, axes.y, 0, 0, name});
            held_[i] = name;
            fed_[i] = axes;
        }
    }
}

}  // namespace hc
