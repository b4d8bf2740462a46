#include "flow/CursorLockHide.h"

#include "platform/core/ClassRegistry.h"
#include "platform/services/Input.h"
#include "platform/core/World.h"

namespace hc {

void CursorLockHide::onStart() { world().service<Input>().cursorVisible = false; }

void CursorLockHide::onFrame() { world().service<Input>().cursorLocked = true; }

static const Registration<CursorLockHide> registration("CursorLockHide", nullptr);

}  // namespace hc
