#pragma once
// The target indicator of the player's aircraft: during the GUI pass it marks
// every object carrying one of Tags that the main camera shows within Range
// with a bracket and its distance in metres ("[ 320 ]"), and the one the
// aircraft's missile rack (its first launcher that locks) would lock now as
// "[[ 320 ]]". While the class-level flag named
// HideWhileFlag is true (a dialog is up) it draws nothing.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class FlightIndicator : public Component {
public:
    std::vector<std::string> Tags = {"Enemy"};
    float Range = 2000;  // m
    std::string HideWhileFlag = "TimeController.isGamePaused";
    float MarkSize = 60;  // pixels

    void onGui() override;

    // The marks drawn in the last GUI pass, for the HUD's readers.
    struct Mark {
        ObjectRef object;
        Vec2 screen{0};      // pixels, origin bottom-left
        float distance = 0;  // m
        bool locked = false;
    };
    [[nodiscard]] const std::vector<Mark>& marks() const { return marks_; }

private:
    [[nodiscard]] bool hidden() const;
    std::vector<Mark> marks_;
};

}  // namespace hc
