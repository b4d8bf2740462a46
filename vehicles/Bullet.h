#pragma once
// A straight-flying bullet: 0.8 units per second of game time along its own
// forward axis; gone 2 s of real time after it was made, paused or not.
#include "platform/core/Component.h"

namespace hc {

class Bullet : public Component {
public:
    static constexpr float kSpeed = 0.8f;     // units per second of game time
    static constexpr float kLifeSeconds = 2;  // real seconds

    float startTime = 0;  // real time since the game started when the bullet was made

    void onStart() override;
    void onFrame() override;
};

}  // namespace hc
