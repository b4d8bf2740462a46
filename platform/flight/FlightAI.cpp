/*
 * Flies an aircraft by choosing one point each frame and steering at it: the break-away point
 * first, then the target, then a point on the patrol circle. onFrame picks the point and the
 * speed, and steerTowards turns the point into stick and rudder for the FlightModel on the same
 * object. A break-away once begun runs its full time, even if the target disappears.
 */
#include "platform/flight/FlightAI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/flight/FlightModel.h"
#include "platform/flight/WeaponLauncher.h"

namespace hc {

void FlightAI::onStart() {
    if (!Launchers.empty()) return;
    // Kept as handles, so a launcher removed later reads null and onFrame passes over it.
    for (WeaponLauncher* l : object().getAllInChildren<WeaponLauncher>(true)) Launchers.push_back(l->object().ref());
}

void FlightAI::steerTowards(FlightModel& fm, const Vec3& point) {
    SceneObject& self = object();
    const Vec3 to = point - self.position();
    if (glm::dot(to, to) < 1e-6f) return;
    // Heading error: the bearing of the point from the nose, about the vertical.
    const float want = std::atan2(to.x, to.z) * kRadToDeg;
    const float yawError = wrapAngle(want - fm.heading());
    // Pitch: positive is nose down, so climbing towards a point above is negative.
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    float wantPitch = -std::atan2(to.y, std::max(flat, 1e-3f)) * kRadToDeg;
    // Overrides the pitch towards the point, so a low target cannot draw the aircraft further
    // down.
    if (self.position().y < MinHeight) wantPitch = -MaxClimb;
    wantPitch = std::clamp(wantPitch, -MaxClimb, MaxClimb);
    // A heading error of 20 degrees asks for 30 of bank, and from 30 up the default MaxBank of 45
    // holds. The stick reaches full travel once bank or pitch is 12.5 degrees off (12.5 * 0.08 =
    // 1).
    const float wantBank = std::clamp(yawError * 1.5f, -MaxBank, MaxBank);
    const Vec2 stick(std::clamp((wantBank - fm.roll()) * 0.08f, -1.0f, 1.0f),
                     std::clamp((wantPitch - fm.pitch()) * 0.08f, -1.0f, 1.0f));
    fm.AxisControl(stick);
    fm.TurnControl(std::clamp(yawError * 0.05f, -1.0f, 1.0f));
}

void FlightAI::onFrame() {
    FlightModel* fm = get<FlightModel>();
    // While time stands still the controls, the break timer and chasing_ stay as they were.
    if (!fm || world().time().deltaTime <= 0) return;
    SceneObject& self = object();
    SceneObject* target = scene().findWithTag(TargetTag);
    if (target && target->destroyed()) target = nullptr;
    const Vec3 here = self.position();
    chasing_ = target && glm::distance(target->position(), here) <= DetectRange;
    if (chasing_ && breaking_ <= 0 && glm::distance(target->position(), here) < BreakOff) {
        // Away from the target and up, to come round again.
        Vec3 away = here - target->position();
        away.y = 0;
        // Almost directly above or below the target the level offset is too short to give a
        // direction, so the aircraft's right side stands in.
        if (glm::dot(away, away) < 1) away = self.right();
        breakPoint_ = here + glm::normalize(away) * 400.0f + self.right() * 200.0f + Vec3(0, 80, 0);
        breaking_ = BreakTime;
    }
    if (breaking_ > 0) {
        breaking_ -= world().time().deltaTime;
        steerTowards(*fm, breakPoint_);
        fm->SpeedUp(1);
        return;
    }
    if (chasing_) {
        Vec3 aim = target->position();
        aim.y = std::max(aim.y, MinHeight);
        steerTowards(*fm, aim);
        fm->SpeedUp(1);
        const Vec3 to = target->position() - here;
        const float d = glm::length(to);
        // A smaller angle has a larger cosine: 6 degrees gives about 0.9945. The d test comes
        // first to keep the division away from zero.
        if (d <= FireRange && d > 1e-3f && glm::dot(to / d, self.forward()) >= std::cos(FireAngle * kDegToRad)) {
            for (const ObjectRef& r : Launchers)
                if (SceneObject* o = r.get())
                    if (WeaponLauncher* l = o->get<WeaponLauncher>()) l->Shoot();
        }
        return;
    }
    // Patrol: chase a point a little further round the circle.
    Vec3 from = here - PatrolCenter;
    from.y = 0;
    const float bearing = glm::dot(from, from) > 1 ? std::atan2(from.x, from.z) : 0.0f;
    // Half a radian on is 200 m of arc at a radius of 400. The point is on the circle itself, so
    // an aircraft inside or outside is drawn onto it.
    const float ahead = bearing + 0.5f;
    const Vec3 point = PatrolCenter + Vec3(std::sin(ahead) * PatrolRadius, 0, std::cos(ahead) * PatrolRadius);
    steerTowards(*fm, Vec3(point.x, CruiseHeight, point.z));
    fm->SpeedUp(Throttle);
}

static const Registration<FlightAI> registration("FlightAI", [](ClassBuilder<FlightAI>& c) {
    c.field("TargetTag", &FlightAI::TargetTag);
    c.field("DetectRange", &FlightAI::DetectRange);
    c.field("FireRange", &FlightAI::FireRange);
    c.field("FireAngle", &FlightAI::FireAngle);
    c.field("CruiseHeight", &FlightAI::CruiseHeight);
    c.field("MinHeight", &FlightAI::MinHeight);
    c.field("PatrolCenter", &FlightAI::PatrolCenter);
    c.field("PatrolRadius", &FlightAI::PatrolRadius);
    c.field("MaxBank", &FlightAI::MaxBank);
    c.field("MaxClimb", &FlightAI::MaxClimb);
    c.field("Throttle", &FlightAI::Throttle);
    c.field("BreakOff", &FlightAI::BreakOff);
    c.field("BreakTime", &FlightAI::BreakTime);
    c.field("Launchers", &FlightAI::Launchers);
});

}  // namespace hc
