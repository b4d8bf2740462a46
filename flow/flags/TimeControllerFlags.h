#pragma once
// The class-level flags of TimeController: the level timer and whether a dialog
// holds the game. TimeController registers them as "TimeController.field" and
// derives from this struct, so TimeController::name and TimeControllerFlags::name
// are the same flag; a component of another folder that reads or writes one
// includes this header, not the class itself.
#include <array>

namespace hc {

struct TimeControllerFlags {
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Time limit in seconds by scene index 0..21.
    static inline std::array<int, 22> timeToCompleteLevels{180, 0,   0,   200, 120, 150, 350, 120, 425,  120,  180,
                                                           450, 120, 450, 300, 450, 450, 400, 500, 1000, 1000, 1000};
    // Seconds remaining in the current scene; below 0 means time is up.
    static inline float timeToCompleteLevel = 0;
    // The time-up dialog has been shown (shown once per start).
    static inline bool isTimeOver = false;
    // A dialog (success, failure, time up, pause) is on screen.
    static inline bool isGamePaused = false;
};

}  // namespace hc
