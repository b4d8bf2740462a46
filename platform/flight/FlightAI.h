#pragma once
// An enemy pilot flying the FlightModel of its own aircraft: it patrols a
// circle of PatrolRadius around PatrolCenter at CruiseHeight until the object
// tagged TargetTag comes within DetectRange, then chases it, banking to turn
// and pitching towards it, and fires every launcher of its aircraft while the
// target is within FireRange and FireAngle of its nose. Closer than
// BreakOff it turns away and climbs for BreakTime seconds rather than
// collide; below MinHeight it climbs whatever it chases. It flies with its
// stick, rudder and throttle only, as a pilot would.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class FlightModel;

class FlightAI : public Component {
public:
    std::string TargetTag = "Player";
    float DetectRange = 900;   // m
    float FireRange = 350;     // m
    float FireAngle = 6;       // degrees off the nose
    float CruiseHeight = 120;  // m above the ground plane (y = 0)
    float MinHeight = 40;      // m
    Vec3 PatrolCenter{0, 0, 0};
    float PatrolRadius = 400;          // m
    float MaxBank = 45;                // degrees of bank in a turn
    float MaxClimb = 30;               // degrees of climb or dive
    float Throttle = 0.5f;             // while patrolling; 1 while chasing
    float BreakOff = 90;               // m
    float BreakTime = 2.5f;            // s
    std::vector<ObjectRef> Launchers;  // empty: every WeaponLauncher of the aircraft

    void onStart() override;
    void onFrame() override;

    // Whether it is chasing its target now.
    [[nodiscard]] bool chasing() const { return chasing_; }

private:
    void steerTowards(FlightModel& fm, const Vec3& point);
    bool chasing_ = false;
    float breaking_ = 0;  // seconds of breaking away left
    Vec3 breakPoint_{0};
};

}  // namespace hc
