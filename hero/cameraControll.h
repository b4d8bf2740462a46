#pragma once
// A camera component kept on the cameras of some scenes; it has no behaviour.
#include "platform/core/Component.h"

namespace hc {

class cameraControll : public Component {};

}  // namespace hc
