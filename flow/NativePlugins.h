#pragma once
// The game's two native plug-ins, by the class names the game ships them
// under, and what each is on this build: the exit confirmation shown by the
// level selection's back key and the feedback-mail composer of the menus.
#include <string>

namespace hc::NativePlugins {

inline const std::string kExitDialogClass = "com.herocity.plugins.ExitDialog";
inline const std::string kMailClass = "com.herocity.plugins.MailComposer";

}  // namespace hc::NativePlugins
