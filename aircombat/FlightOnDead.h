#pragma once
// Receives an aircraft's "OnDead" message and does nothing with it (the
// death handlers of the flight kit act on it).
#include "platform/core/Component.h"

namespace hc {

class FlightOnDead : public Component {
public:
    // `killer`: the object that caused the death (may be none).
    void OnDead(ObjectRef killer);
};

}  // namespace hc
