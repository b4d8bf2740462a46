#pragma once
// The level timer: the time limit of each scene, the remaining time shown on
// screen, and the time-up dialog when it runs out.
#include <array>

#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace hc {

class TimeController : public Component {
public:
    // Time limit in seconds by scene index 0..21.
    static inline std::array<int, 22> timeToCompleteLevels{180, 0,   0,   200, 120, 150, 350, 120,  425,  120,  180,
                                                           450, 120, 450, 300, 450, 450, 400, 500, 1000, 1000, 1000};
    // Seconds remaining in the current scene; below 0 means time is up.
    static inline float timeToCompleteLevel = 0;
    // The time-up dialog has been shown (shown once per start).
    static inline bool isTimeOver = false;
    // A dialog (success, failure, time up, pause) is on screen.
    static inline bool isGamePaused = false;

    Ref<Label> timeTM;  // the on-screen timer text

    // The limit in seconds for scene `index`; 0 (logged) outside the table.
    [[nodiscard]] static int limitFor(int index);

    void onStart() override;
    void onFrame() override;

private:
    int limit_ = 0;  // this scene's limit, seconds (read at start)
};

}  // namespace hc
