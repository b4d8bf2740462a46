#pragma once
// An anti-aircraft gun on the ground: turns the object `Gun` (a launcher)
// towards the aircraft tagged TargetTag, leading it by its velocity over the
// shell's flight time, and fires the launcher while the aircraft is within
// Range. It fires nothing while time stands still.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class FlightTurret : public Component {
public:
    std::string TargetTag = "Player";
    ObjectRef Gun;           // object carrying the WeaponLauncher
    float Range = 600;       // m
    float ShellSpeed = 100;  // m/s, for the lead
    float Lead = 1;          // fraction of the full lead aimed

    void onFrame() override;
};

}  // namespace hc
