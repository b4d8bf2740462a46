#pragma once
// A marker component content puts on vehicles; it has no behaviour.
#include "platform/core/Component.h"

namespace hc {

class VehiclesAttack : public Component {};

}  // namespace hc
