#pragma once
// The 2D layer of the window front-end, built with Dear ImGui each frame: the
// scene's screen-space elements (images, labels, buttons) in scene order, the
// immediate-mode GUI items of the last frame, the full-screen advert and the
// exit-confirmation dialog; with PlayFeedback, a red edge while the hero is
// hurt, and the cash picked up rising over him with the cash total. It only records what the player did; the caller
// acts on it after the frame is drawn, when no scene walk is in progress.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

class Button;
class PlayFeedback;
class World;

// Where the interface takes the mouse: window pixels, origin top-left.
struct PointerZones {
    struct Rect {
        float x0, y0, x1, y1;
    };
    bool everywhere = false;  // a panel or dialog covers the game
    std::vector<Rect> rects;  // the on-screen buttons
    struct Action {
        std::string key;  // ButtonKeys::keyOf the button
        int index;        // its scene-object index
    };
    std::vector<Action> actions;  // the uncovered pressable buttons that have a key
    struct Tap {
        std::string key;  // ButtonKeys::tapKeys' key
        float x, y;       // where it taps, window pixels
    };
    std::vector<Tap> taps;  // the things in the world a key taps (story boards, showroom arrows)
    struct Stick {
        std::string name;    // the kit's joystick of that name
        float x, y, radius;  // centre and reach, window pixels
    };
    std::vector<Stick> sticks;  // on-screen joysticks the mouse can drag
    // Whether a press at window pixel (x, y) belongs to the interface.
    [[nodiscard]] bool contains(float x, float y) const {
        if (everywhere) return true;
        for (const Rect& r : rects)
            if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) return true;
        return false;
    }
};

struct OverlayActions {
    int pressed = -1;                // scene-object index of the screen-space button clicked this frame
    bool closeAdvert = false;        // the full-screen advert was clicked away
    std::optional<bool> exitAnswer;  // the exit dialog was answered (yes: quit)
    PointerZones zones;              // presses there are the interface's, not the game's
    bool takeBack = false;           // the "Show me" banner was clicked: the person takes the game back
};

class WindowOverlay {
public:
    // Builds this frame's ImGui windows for `world` (between ImGui::NewFrame and ImGui::Render).
    // A `banner` (ShowMe::banner) runs across the top; while `botPlays` it
    // takes every click (a click on it takes the game back) and no button of
    // the game can be pressed.
    [[nodiscard]] OverlayActions build(World& world, const PlayFeedback* feedback = nullptr,
                                       std::string_view banner = {}, bool botPlays = false) const;
};

}  // namespace hc
