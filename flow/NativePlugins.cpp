#include "flow/NativePlugins.h"

#include "platform/services/NativeBridge.h"

namespace hc {

// Bound at program load, before any World exists.
static const NativeBridge::PluginDefinition exitDialog(NativePlugins::kExitDialogClass,
                                                       NativeBridge::PluginKind::ExitDialog);
static const NativeBridge::PluginDefinition mailComposer(NativePlugins::kMailClass,
                                                         NativeBridge::PluginKind::MailComposer);

}  // namespace hc
