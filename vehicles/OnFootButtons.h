#pragma once
// On the hero's button panel (tagged "mybtns"): the on-foot controls a
// vehicle's get-in button hid, kept hidden while the hero is inside (even
// when the pause dialog's Resume shows Punch and Kick again) and shown again
// as soon as he is back on foot, whichever way he left (his vehicle's leave button, or a stop of a
// driving mission that puts him out). The leave routines themselves bring
// back only the first buttons of the panel; this brings back the rest that
// were showing when he got in.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class OnFootButtons : public Component {
public:
    // Remembers `hidden` (the objects getting in just hid) to show again once
    // the hero is active; those already waiting stay remembered.
    void holdBack(const std::vector<ObjectRef>& hidden);
    // Whether some hidden controls still wait for the hero.
    [[nodiscard]] bool waiting() const { return !held_.empty(); }

    void onFrame() override;

private:
    std::vector<ObjectRef> held_;
};

}  // namespace hc
