#pragma once
// Hit detection of a tank shell: a forward and a backward ray of 2 units mark
// the shell's first hit; an enemy tank (tag "tank") hit ahead starts smoking.
// Ground, objects tagged "extra" and trigger volumes are flown through.
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class sphereray : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The shell has already hit something; lets only one ray hit count.
    static inline bool chunksstop = false;
    // Hit counters for named tank targets (kept for content; no ray raises them).
    static inline int enemy1 = 0;
    static inline int enemy2 = 0;
    static inline int enemy3 = 0;
    static inline int enemy4 = 0;
    static inline int countertank2 = 0;
    static inline int countertank3 = 0;
    static inline int countertank4 = 0;
    static inline int countertank5 = 0;
    static inline int countertank6 = 0;

    static constexpr float kReach = 2;  // units of each ray

    Vec3 frontoffSets{0}, backoffSets{0};  // ray origins added to the shell's position (world axes)
    std::optional<RayHit> hit, backhit;    // the last results of the two rays
    ObjectRef smoke;                       // the smoke last switched on

    void onStart() override;
    void onFrame() override;
};

}  // namespace hc
