#pragma once
// A debug aid on an object with a character controller: writes "enemy ganjaa"
// to the debug log when the controller touches a collider tagged "enemy"
// (lower case); nothing else.
#include "platform/core/Component.h"

namespace hc {

class attack : public Component {
public:
    void onControllerHit(const ControllerHit& hit) override;
};

}  // namespace hc
