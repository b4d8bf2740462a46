#pragma once
// A marker component content puts on moving props; it has no behaviour.
#include "platform/core/Component.h"

namespace hc {

class checkmovefunction : public Component {
public:
    float speed2 = 6;  // kept for content that sets it; not used
};

}  // namespace hc
