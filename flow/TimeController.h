#pragma once
// The level timer: the time limit of each scene, the remaining time shown on
// screen, and the time-up dialog when it runs out.
#include "flow/flags/TimeControllerFlags.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace hc {

class TimeController : public Component, public TimeControllerFlags {
public:
    Ref<Label> timeTM;  // the on-screen timer text

    void onStart() override;
    void onFrame() override;

private:
    int limit_ = 0;  // this scene's limit, seconds (read at start)
};

}  // namespace hc
