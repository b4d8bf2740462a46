#pragma once
// Hides the pointer when it starts and keeps it locked to the window; shows
// and frees it again when it stops (disabled, deactivated or unloaded).
#include "platform/core/Component.h"

namespace hc {

class CursorLockHide : public Component {
public:
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
};

}  // namespace hc
