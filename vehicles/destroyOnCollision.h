#pragma once
// A homing object: flies straight at the shared target point (at most 7 units
// a frame) and vanishes on its first contact.
#include "platform/core/Component.h"

namespace hc {

class destroyOnCollision : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The point every homing object flies at (world; the origin unless something sets it).
    static inline Vec3 targetPoint{0, 0, 0};

    static constexpr float kStep = 7;  // units per frame at most

    void onFrame() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;
};

}  // namespace hc
