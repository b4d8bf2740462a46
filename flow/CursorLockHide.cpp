#include "flow/CursorLockHide.h"

#include "platform/ClassRegistry.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace hc {

void CursorLockHide::onStart() { world().service<Input>().cursorVisible = false; }

void CursorLockHide::onFrame() { world().service<Input>().cursorLocked = true; }

static const Registration<CursorLockHide> registration("CursorLockHide", nullptr);

}  // namespace hc
