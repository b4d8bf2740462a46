#pragma once
#include "platform/core/Component.h"

namespace hc {

// Mode and outcome of an air-combat scene: compares its progress counter every frame
// with the scene's completion target.
// FIXME: behaviour comes with the air combat rules work; only the shared flags exist so far.
class GameUI : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Progress counter compared with the scene's completion target.
    static inline int count = 0;
};

}  // namespace hc
