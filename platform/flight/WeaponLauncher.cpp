/*
 * Shoot asks ready, books the shot, picks one target and then creates the burst, handing each
 * projectile its owner, target and starting velocity. The aircraft is taken to be the root above
 * the launcher, and the velocity comes from its FlightModel or, failing that, its PhysicsBody. The
 * fire rate runs on the scaled clock through lastShot_, which Shoot alone updates.
 */
#include "platform/flight/WeaponLauncher.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/flight/FlightModel.h"
#include "platform/flight/Projectile.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/services/Audio.h"

namespace hc {

// Climbs to the topmost parent, so an aircraft placed under a grouping object would yield the
// group, and the carried velocity would be looked up there.
SceneObject& WeaponLauncher::aircraft() const {
    SceneObject* o = &object();
    while (o->parent()) o = o->parent();
    return *o;
}

bool WeaponLauncher::ready() const {
    // Only exactly 0 means out of ammunition; a negative count never runs out.
    if (!isActiveAndEnabled() || Missile.empty() || Ammo == 0) return false;
    const World& w = world();
    if (w.time().timeScale <= 0) return false;
    // lastShot_ starts far in the past, so the first shot does not wait for FireRate.
    return w.time().time - lastShot_ >= FireRate;
}

SceneObject* WeaponLauncher::lockedTarget() const {
    if (LockAngle <= 0) return nullptr;
    const SceneObject& self = object();
    const Vec3 from = self.position();
    const Vec3 nose = self.forward();
    // Cosines are compared to avoid an acos for each object. The cosine shrinks as the angle
    // grows: with LockAngle 60 the limit is 0.5, and a smaller dot product lies outside the cone.
    const float cosLimit = std::cos(LockAngle * kDegToRad);
    SceneObject* best = nullptr;
    float bestDistance = LockRange;
    for (const std::string& tag : TargetTags) {
        for (SceneObject* o : scene().findAllWithTag(tag)) {
            if (o->destroyed()) continue;
            const Vec3 to = o->position() - from;
            const float d = glm::length(to);
            // bestDistance starts at LockRange and shrinks with each find, so one test covers both
            // range and nearest. The lower bound keeps the division below away from zero.
            if (d < 1e-3f || d > bestDistance) continue;
            if (glm::dot(to / d, nose) < cosLimit) continue;
            best = o;
            bestDistance = d;
        }
    }
    return best;
}

bool WeaponLauncher::Shoot() {
    if (!ready()) return false;
    World& w = world();
    lastShot_ = w.time().time;
    // One round pays for the whole burst, and a negative count stays as it is.
    if (Ammo > 0) --Ammo;
    SceneObject& self = object();
    SceneObject& plane = aircraft();
    Vec3 carried(0);
    if (const FlightModel* fm = plane.get<FlightModel>()) carried = fm->velocity();
    else if (const PhysicsBody* body = plane.get<PhysicsBody>())
        carried = body->velocity();
    // Chosen once before the loop, so all projectiles of a burst chase the same target.
    SceneObject* target = lockedTarget();
    for (int i = 0; i < std::max(1, Burst); ++i) {
        Quat aim = self.rotation();
        // Multiplying on the right applies the random pitch and yaw about the launcher's own axes,
        // so the spread follows the nose. Each projectile draws its own offsets.
        if (Spread > 0) aim = aim * quatFromEuler({randomRange(-Spread, Spread), randomRange(-Spread, Spread), 0});
        SceneObject* shot = w.instantiate(Missile, self.position(), aim);
        if (!shot) return false;
        if (Projectile* p = shot->get<Projectile>()) {
            // The owner is the whole aircraft, not this launcher, so a projectile can spare every
            // part of its shooter.
            p->Owner = plane.ref();
            p->Target = target ? target->ref() : ObjectRef();
            p->launchVelocity = carried;
        }
    }
    if (!FireSound.empty()) w.service<Audio>().playAtPoint(FireSound.name, self.position());
    return true;
}

static void checkLauncher(const WeaponLauncher& l, std::vector<ContentError>& out) {
    if (l.Missile.empty())
        checks::problem(l, out, "Missile", "no projectile template (the weapon fires nothing)",
                        "set \"Missile\" to a projectile template such as \"AirBullet\"");
    // Tags matter only to a launcher that locks; a plain gun may leave them empty.
    if (l.LockAngle > 0 && l.TargetTags.empty())
        checks::problem(l, out, "TargetTags", "a locking launcher with no tags to lock on",
                        "list the tags of its targets, e.g. [\"Enemy\", \"GroundTarget\"]");
}

static const Registration<WeaponLauncher> registration("WeaponLauncher", [](ClassBuilder<WeaponLauncher>& c) {
    c.field("WeaponName", &WeaponLauncher::WeaponName);
    c.field("Missile", &WeaponLauncher::Missile);
    c.field("FireRate", &WeaponLauncher::FireRate);
    c.field("Burst", &WeaponLauncher::Burst);
    c.field("Spread", &WeaponLauncher::Spread);
    c.field("Ammo", &WeaponLauncher::Ammo);
    c.field("LockAngle", &WeaponLauncher::LockAngle);
    c.field("LockRange", &WeaponLauncher::LockRange);
    c.field("TargetTags", &WeaponLauncher::TargetTags);
    c.field("FireSound", &WeaponLauncher::FireSound);
    c.op("Shoot", &WeaponLauncher::Shoot);
    c.check(&checkLauncher);
});

}  // namespace hc
