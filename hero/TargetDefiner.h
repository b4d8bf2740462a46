#pragma once
// A damaging ray: while enabled, casts a ray every frame along its object's forward
// direction (up to 50 units, passing through trigger volumes), leaves an impact flash
// and a burn mark where it hits, and costs an enemy it rests on one life point per frame.
// The flash is the shot (tagged "Bullet" by its template) once per strike: while one
// burst rests on the same thing, its later flashes are untagged.
// The lines on its object and children (the beams) are laid along the ray as it goes.
// Sits on the hero's laser emitter (switched on by the laser button) and on the tank's gun.
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class TargetDefiner : public Component {
public:
    static constexpr float kReach = 50;  // units the ray reaches

    std::optional<RayHit> hit;   // the last ray's hit (none when it hit nothing)
    Vec3 frontoffSets{0, 0, 0};  // added (in world axes) to the object's position: the ray's origin
    TemplateRef bullethit;       // impact flash made at the hit point, removed after 0.2 s
    ObjectRef bullethitclone;    // the last impact flash made
    TemplateRef firehit;         // burn mark left on what was hit (not on the hero)
    ObjectRef fireclones;        // the last burn mark made
    SoundClip hitsound;          // played on a damaged enemy

    void onEnable() override;  // a new burst: the next thing hit is a new shot
    void onFrame() override;

private:
    // Lays the beam lines of this object and its children from where they sit to `end`.
    void drawBeams(const Vec3& end);
    // The nearest solid collider along the ray within reach; trigger volumes are passed through.
    [[nodiscard]] std::optional<RayHit> firstSolidHit(const Vec3& origin, const Vec3& direction) const;

    ObjectRef struck_;  // the root of what this burst's last flash landed on
};

}  // namespace hc
