/*
 * Each frame finds the tagged target, measures its distance from the gun, turns the gun to a point
 * ahead of it and asks the launcher to shoot. It keeps no state of its own, so the rate of fire
 * rests entirely with the WeaponLauncher's ready test.
 */
#include "platform/flight/FlightTurret.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/flight/FlightModel.h"
#include "platform/flight/WeaponLauncher.h"

namespace hc {

void FlightTurret::onFrame() {
    SceneObject* gun = Gun.get();
    if (!gun || world().time().deltaTime <= 0) return;
    SceneObject* target = scene().findWithTag(TargetTag);
    if (!target || target->destroyed()) return;
    const Vec3 from = gun->position();
    const float distance = glm::distance(target->position(), from);
    if (distance > Range) return;
    Vec3 aim = target->position();
    // At 300 m a 100 m/s shell flies 3 s, so a target doing 40 m/s is led by 120 m at Lead 1. A
    // target without a FlightModel, or a ShellSpeed of 0, is aimed at directly.
    if (const FlightModel* fm = target->get<FlightModel>(); fm && ShellSpeed > 0)
        aim += fm->velocity() * (distance / ShellSpeed) * Lead;
    gun->lookAt(aim);
    if (WeaponLauncher* l = gun->get<WeaponLauncher>()) l->Shoot();
}

static void checkTurret(const FlightTurret& t, std::vector<ContentError>& out) {
    const SceneObject* gun = t.Gun.get();
    if (!gun || !gun->get<WeaponLauncher>())
        checks::problem(t, out, "Gun", "the turret has no gun to fire (an object with a WeaponLauncher)",
                        "set \"Gun\" to the path of its launcher object");
}

static const Registration<FlightTurret> registration("FlightTurret", [](ClassBuilder<FlightTurret>& c) {
    c.field("TargetTag", &FlightTurret::TargetTag);
    c.field("Gun", &FlightTurret::Gun);
    c.field("Range", &FlightTurret::Range);
    c.field("ShellSpeed", &FlightTurret::ShellSpeed);
    c.field("Lead", &FlightTurret::Lead);
    c.check(&checkTurret);
});

}  // namespace hc
