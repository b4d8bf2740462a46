#include "flow/CursorLockHide.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/services/Input.h"

namespace hc {

void CursorLockHide::onStart() { world().service<Input>().cursorVisible = false; }

void CursorLockHide::onFrame() { world().service<Input>().cursorLocked = true; }

void CursorLockHide::onDisable() {
    // The pointer belongs to whoever comes next (the next scene's menus need it).
    Input& input = world().service<Input>();
    input.cursorVisible = true;
    input.cursorLocked = false;
}

static const Registration<CursorLockHide> registration("CursorLockHide", nullptr);

}  // namespace hc
