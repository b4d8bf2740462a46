#pragma once
// A speaker prop: every frame tells its own sound source to play, so it hums
// for as long as it stands there (a clip that has ended is started again).
#include "platform/core/Component.h"

namespace hc {

class s : public Component {
public:
    void onFrame() override;
};

}  // namespace hc
