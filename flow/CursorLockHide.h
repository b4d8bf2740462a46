#pragma once
// Hides the pointer when it starts and keeps it locked to the window.
#include "platform/core/Component.h"

namespace hc {

class CursorLockHide : public Component {
public:
    void onStart() override;
    void onFrame() override;
};

}  // namespace hc
