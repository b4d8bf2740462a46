#pragma once
// Moves its object over the scene's navigation mesh towards a destination,
// stopping within `stoppingDistance`. An agent on a disabled component or an
// inactive object stands still.
#include "platform/core/Component.h"

namespace hc {

class NavAgent final : public Component {
public:
    float speed = 3.5f;             // m/s
    float acceleration = 8;         // m/s²
    float angularSpeed = 360;       // degrees/s the object turns to face its motion
    float radius = 0.4f;            // m
    float height = 1.8f;            // m
    float stoppingDistance = 0.5f;  // m
    bool isStopped = false;         // true: stands still, keeps its destination

    // Sets where to go (world point); an unreachable point takes it as near as the mesh allows.
    void setDestination(const Vec3& target);
    [[nodiscard]] Vec3 destination() const { return destination_; }
    [[nodiscard]] bool hasDestination() const { return hasDestination_; }
    // Straight-line distance left to the destination, m (0 without one).
    [[nodiscard]] float remainingDistance() const;
    [[nodiscard]] Vec3 velocity() const { return velocity_; }
    void stop() { isStopped = true; }
    void resume() { isStopped = false; }
    // Re-sends speed, acceleration, radius and stopping distance after a change.
    void applyParams();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavigationScene;
    Vec3 destination_{0};
    Vec3 velocity_{0};
    Vec3 lastPosition_{0};
    bool hasDestination_ = false;
    bool destinationDirty_ = false;
    bool registered_ = false;                  // in the crowd
    bool listed_ = false;                      // on the navigation scene's list
    std::uint32_t slot_ = 0, generation_ = 0;  // crowd handle
};

}  // namespace hc
