#pragma once
// Stand-in for a mission's director in the placeholder mission scenes: play
// begins as soon as the scene starts, so it switches the level timer on.
#include "platform/core/Component.h"

namespace hc {

class PlaceholderLevel : public Component {
public:
    // Enables the TimeController on the object tagged "MainCamera" (logged when absent).
    void onStart() override;
};

}  // namespace hc
