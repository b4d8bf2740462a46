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

namespace hc {

class Button;

class ButtonKeys {
public:
    // The key that presses `button` ("J", "Enter", "Backspace", "F5", "Space",
    // "1", ...), or "" when its binding has no key.
    [[nodiscard]] static std::string keyOf(const Button& button);
    // The short caption written on the button for `key` ("Bksp" for Backspace).
    [[nodiscard]] static std::string caption(std::string_view key);
    // The keys that steer (held for the sticks); no button takes one.
    [[nodiscard]] static const std::vector<std::string>& steeringKeys();
};

}  // namespace hc
