#pragma once
// What `herocity play` was asked for; shared by headless play and the window front-end.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hc {

class World;

struct PlayOptions {
    int scene = 0;                    // build index to load first
    bool headless = false;            // no window even when a display is there
    double seconds = 30;              // headless: how long to run at most, unscaled seconds
    bool secondsGiven = false;        // --seconds was given (the bot plays up to an hour without it)
    bool bot = false;                 // headless: the built-in player plays
    std::optional<double> botAfter;   // headless: the built-in player takes over after this many seconds
    bool story = false;               // headless: tell the game as a story, a line per event
    std::filesystem::path prefsPath;  // the preference store (persists between runs)
    std::uint32_t seed = 1;
    bool android = false;        // the device the game believes it runs on
    bool platformGiven = false;  // --platform was given (else the window plays as on a phone)
    // The window's capture and measurement options.
    long long frames = 0;              // window: close after this many frames (0: when the player quits)
    std::filesystem::path screenshot;  // window: the last frame's picture as PNG when closing
    bool fps = false;                  // window: print the frames per second when closing
    std::filesystem::path record;      // window: the session record to write (app/session/Record.h)
    // window: keys pressed by the run itself, each as if the player pressed it
    // before that frame ("u@1190": the key U before frame 1190); a counted run's scripted keys.
    std::vector<std::pair<std::string, long long>> keys;
    std::vector<std::pair<std::string, int>> startPrefs;  // the store before the first load (for --record)
};

// The window front-end: runs `world` (scene already loaded) until the player
// quits and returns the exit status. When no window can be opened (no
// display, no X server answering, no OpenGL) it returns nullopt with `whyNot`
// set, before any frame has run. Defined only when the window is compiled in.
std::optional<int> runWindow(World& world, const PlayOptions& options, std::string& whyNot);

}  // namespace hc
