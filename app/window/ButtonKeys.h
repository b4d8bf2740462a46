#pragma once
// The keyboard keys of the on-screen buttons. A button's key follows from
// what it does (its bound operation), so it keeps its key whatever else is on
// the screen: Punch is J on foot, in a duel and in every scene. Dialog
// buttons have keys no play control uses (Enter for the dialog's main
// choice, Backspace for going back to the menu, F5 for a restart), so a key
// held for play can never press a dialog button. Keys never reuse the
// steering keys (W A S D, Q E R F, the arrows) or Escape, the back key.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace hc {

class Button;
class SceneObject;
class World;

// A thing in the world a menu screen answers a tap on (a story board, the
// showroom's arrows and Select), with the key that taps it.
struct TapKey {
    const SceneObject* object = nullptr;
    std::string key;
    Vec2 at{0};           // where its key taps: screen pixels, origin bottom-left
    Vec2 min{0}, max{0};  // the screen its face covers, the same pixels
};

class ButtonKeys {
public:
    // The key that presses `button` ("J", "Enter", "Backspace", "F5", "Space",
    // "1", ...), or "" when its binding has no key.
    [[nodiscard]] static std::string keyOf(const Button& button);
    // Every key that presses `button`: keyOf first, then the ones it also
    // answers (Resume also answers P, the key that paused, whose button is
    // hidden while the pause dialog shows).
    [[nodiscard]] static std::vector<std::string> keysOf(const Button& button);
    // The tap targets of the scene shown now, as the main camera sees them;
    // empty on a screen without any.
    [[nodiscard]] static std::vector<TapKey> tapKeys(World& world);
    // The short caption written on the button for `key` ("Bksp" for Backspace).
    [[nodiscard]] static std::string caption(std::string_view key);
    // The caption for all of a button's keys ("Enter/P").
    [[nodiscard]] static std::string caption(const std::vector<std::string>& keys);
    // The keys that steer (held for the sticks); no button takes one.
    [[nodiscard]] static const std::vector<std::string>& steeringKeys();
};

}  // namespace hc
