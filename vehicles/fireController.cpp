/*
 * Turns a static fire request into a timed beam with one shell. Each frame onFrame applies the
 * request to the beam and ray, compares it with the previous frame to detect a new one, and starts
 * Laseroff, which clears it after the wait.
 */
#include "vehicles/fireController.h"

#include "hero/TargetDefiner.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/Line.h"

namespace hc {

void fireController::onStart() {
    // The flag is static and outlives the scene, so a request left over from before is dropped
    // here.
    isBulletFired = false;
    firing_ = false;
}

void fireController::setBeam(bool on) {
    SceneObject& self = object();
    if (Line* beam = self.get<Line>()) {
        beam->setEnabled(on);
        if (on) {
            // Set again on each frame the beam is on, so the line follows the gun as it moves and
            // turns.
            beam->setPoint(0, self.position());
            // Uses the ray's own reach constant, so a change there also changes the drawn length.
            beam->setPoint(1, self.position() + self.forward() * TargetDefiner::kReach);
        }
    }
    if (TargetDefiner* ray = self.get<TargetDefiner>()) ray->setEnabled(on);
}

void fireController::fireShell() {
    if (shell.empty()) return;
    const SceneObject* from = muzzle.get();
    if (!from) from = &object();
    world().instantiate(shell, from->position(), from->rotation());
}

void fireController::onFrame() {
    setBeam(isBulletFired);
    // One shell for each request that starts a beam, not for every frame it lasts.
    if (isBulletFired && !firing_) fireShell();
    // Must come after the shell test, which needs the previous frame's value.
    firing_ = isBulletFired;
    // A new clearing routine for every frame the request is seen: the first one ends the beam.
    if (isBulletFired) startSequence(Laseroff(), "Laseroff");
}

Sequence fireController::Laseroff() {
    co_await wait(kBeamSeconds);
    isBulletFired = false;
}

namespace {

void check(const fireController& c, std::vector<ContentError>& out) {
    const auto missing = [&](const char* what, const char* fix) {
        out.push_back(ContentError::about(c, "", std::string("the gun has no ") + what, fix));
    };
    if (!c.object().get<Line>()) missing("Line (the beam)", "add a Line to the gun object");
    if (!c.object().get<TargetDefiner>())
        missing("TargetDefiner (the damaging ray)", "add a TargetDefiner to the gun object");
}

const Registration<fireController> registration("fireController", [](ClassBuilder<fireController>& c) {
    c.field("shell", &fireController::shell);
    c.field("muzzle", &fireController::muzzle);
    c.sequence("Laseroff", &fireController::Laseroff);
    c.flag("isBulletFired", &fireController::isBulletFired);
    c.check(&check);
});

}  // namespace
}  // namespace hc
