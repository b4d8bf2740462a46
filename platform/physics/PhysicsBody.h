#pragma once
// Makes the object's collider a moving body: dynamic (gravity, forces,
// collisions) or kinematic (moved by the game). Adding one at run time to an
// object with a static collider makes it fall.
#include "platform/core/Component.h"

namespace hc {

enum class ForceKind { Force, Acceleration, Impulse, VelocityChange };

class PhysicsBody : public Component {
public:
    float mass = 1;  // kg
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;  // fraction of speed lost per second
    float angularDrag = 0.05f;

    // Velocity in m/s (world); setting it is ignored while kinematic.
    [[nodiscard]] Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    [[nodiscard]] Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& radiansPerSecond);
    // Pushes the body: world axes / own axes; units per ForceKind (Force: newtons).
    void addForce(const Vec3& force, ForceKind kind = ForceKind::Force);
    void addRelativeForce(const Vec3& force, ForceKind kind = ForceKind::Force);
    void addTorque(const Vec3& torque, ForceKind kind = ForceKind::Force);
    void addRelativeTorque(const Vec3& torque, ForceKind kind = ForceKind::Force);
    // Switches between kinematic and dynamic at run time.
    void setKinematic(bool on);
    void setGravity(bool on);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace hc
