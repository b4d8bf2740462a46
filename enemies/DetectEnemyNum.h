#pragma once
// The hero's forward ray in the melee duel: finds which street enemy is ahead,
// makes it the one the hero faces, and asks it to turn to its guard pose.
#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class DetectEnemyNum : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // 1-based number of the duel enemy currently faced; enemyDetector addresses it as list entry enemyTag - 1.
    static inline int enemyTag = 0;
    // Set to 1 when the component starts; nothing reads it.
    static inline int enemyTag2 = 0;
    // Request latch: the next enemy found ahead turns to face the hero ("idle2") and the hero may punch.
    static inline bool anicontroller = true;
    // Never changed after load; kept for content that names it.
    static inline bool enemyDetected = false;

    static constexpr float kReach = 1;  // length of the forward ray, units

    // --- set in content
    Vec3 frontoffSets{0};  // added to the hero's position (world axes) to give the ray's origin

    // --- state
    std::optional<RayHit> hit;  // the last result of the forward ray

    void onStart() override;
    void onFrame() override;  // the forward ray and the choice of the enemy faced
};

}  // namespace hc
