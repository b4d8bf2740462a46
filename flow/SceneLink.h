#pragma once
// A content helper: a menu button bound to SceneLink.Open(index) loads that
// scene. The main menu uses it to reach the selection screen (index 1).
#include "platform/core/Component.h"

namespace hc {

class SceneLink : public Component {
public:
    // Loads scene `index` of the build list; an unknown index is logged and ignored.
    void Open(int index);
};

}  // namespace hc
