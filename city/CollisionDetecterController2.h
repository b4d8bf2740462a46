#pragma once
// Placed on some scene objects; it has no behaviour.
#include "platform/core/Component.h"

namespace hc {

class CollisionDetecterController2 : public Component {};

}  // namespace hc
