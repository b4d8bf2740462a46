#pragma once
// On each duel enemy: while it is the enemy the hero faces, measures the hero's
// distance and turns it toward him; otherwise lets it walk its route on.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class PlayerDetector : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Distance in world units between the hero and the duel enemy being faced; 1.5 or less is melee range.
    static inline float distance = 0.0f;

    static constexpr float kOutOfReach = 5;  // the distance written when no exchange is possible

    // --- set in content
    ObjectRef player;  // the hero
    int tag = 0;       // this enemy's 1-based number: its place in enemyDetector.Enemies plus one

    void onStart() override;
    void onFrame() override;
};

}  // namespace hc
