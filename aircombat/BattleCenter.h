#pragma once
// Marks the centre of an air battle's field.
#include "platform/core/Component.h"

namespace hc {

class BattleCenter : public Component {
public:
    bool FixedFloor = true;  // the field has a fixed floor (the ground plane)
};

}  // namespace hc
