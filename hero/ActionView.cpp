#include "hero/ActionView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "flow/flags/HeroControllerFlags.h"
#include "hero/CameraPullIn.h"
#include "hero/SmoothFollow.h"
#include "hero/supermanFlying.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsTypes.h"

namespace hc {

namespace {

constexpr Vec3 kUp(0, 1, 0);
constexpr std::array<const char*, 3> kOpponentTags{"Enemy", "BEnemy", "Done"};
constexpr float kChest = 1.0f;        // m above the feet the fight view looks at
constexpr float kSameGround = 1.5f;   // m: an opponent standing higher or lower than this is not in the fight
constexpr float kHold = 1.25f;        // an opponent already fought keeps the view this much farther out
constexpr float kLineFollow = 4;      // per second: how fast the fight view turns after the pair
constexpr float kAimFollow = 6;       // per second: how fast it follows the middle of the pair
constexpr float kNothingBelow = 200;  // m: the height taken when no ground is under the hero
constexpr float kPivot = 1.5f;        // m: the followed point above the hero's feet
constexpr float kInTheWay = 0.9f;     // m: a figure this near the camera's line to the pair stands in the way
constexpr float kSquaring = 0.15f;    // s an opponent facing the hero in reach takes to start the fight view
constexpr float kSteady = 0.8f;       // m/s across the hero's view of him an opponent squaring up moves at most
constexpr float kFacingHim = 30;      // degrees: an opponent whose facing is this near the way to the hero faces him
constexpr float kLinger = 0.5f;       // s the fight view stays after the opponent left reach

// The hero flies: the animator-driven one from take-off to landing, the
// clip-animated one while he is up at the flight height.
bool flying(const SceneObject& hero) {
    if (hero.get<supermanFlying>()) return hero.position().y >= supermanFlying::kFlightHeight;
    return HeroControllerFlags::isFlying;
}

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float ease(float x) { return x * x * (3 - 2 * x); }

Vec3 level(const Vec3& v) { return {v.x, 0, v.z}; }

const SceneObject& rootOf(const SceneObject& o) {
    const SceneObject* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
}

}  // namespace

void ActionView::onStart() {
    restPosition_ = object().localPosition();
    restRotation_ = object().localRotation();
    fight_ = flight_ = 0;
    squaredFor_ = 0;
    sinceFight_ = kLinger;
}

const SceneObject* ActionView::opponent(const SceneObject& hero, bool strikes) const {
    const float reach = fightReach * (fight_ > 0 ? kHold : 1.0f);
    const float cone = std::cos(std::min(180.0f, fightCone * (fight_ > 0 ? kHold : 1.0f)) * kDegToRad);
    Vec3 facing = level(hero.forward());
    if (glm::length(facing) < 1e-3f) return nullptr;
    facing = glm::normalize(facing);
    const SceneObject* nearest = nullptr;
    float best = reach;
    for (const char* tag : kOpponentTags)
        for (const SceneObject* o : scene().findAllWithTag(tag)) {
            const Vec3 to = o->position() - hero.position();
            const float d = glm::length(level(to));
            if (d > best || std::fabs(to.y) > kSameGround) continue;
            if (d > 1e-3f && glm::dot(level(to) / d, facing) < cone) continue;
            if (fight_ <= 0 && !strikes) {
                // Not yet fighting: a beaten fighter starts nothing, and a figure
                // passing by (facing along his way, not at the hero) neither.
                const Vec3 his = level(o->forward());
                if (o->compareTag("Done") || d < 1e-3f || glm::length(his) < 1e-3f ||
                    glm::dot(glm::normalize(his), -level(to) / d) < std::cos(kFacingHim * kDegToRad))
                    continue;
            }
            best = d;
            nearest = o;
        }
    return nearest;
}

float ActionView::clearerSide(const SceneObject& hero, const SceneObject& foe, const Vec3& way, const Vec3& middle,
                              float liked) const {
    const Vec3 pivotUp = hero.position() + kUp * (kPivot + fightUp);
    // How many other figures stand between the camera on that side and the pair.
    const auto inTheWay = [&](float side) {
        const Vec3 eye = level(pivotUp + glm::cross(kUp, way) * (side * fightSide) - way * fightBack);
        const Vec3 to = level(middle) - eye;
        const float length = glm::length(to);
        int count = 0;
        for (const char* tag : kOpponentTags)
            for (const SceneObject* o : scene().findAllWithTag(tag)) {
                if (o == &foe || std::fabs(o->position().y - hero.position().y) > kSameGround) continue;
                const Vec3 p = level(o->position()) - eye;
                const float along = length > 1e-3f ? glm::dot(p, to) / length : 0.0f;
                if (along <= 0 || along >= length) continue;
                if (glm::length(p - to * (along / length)) < kInTheWay) ++count;
            }
        return count;
    };
    const int here = inTheWay(liked), there = inTheWay(-liked);
    return there < here ? -liked : liked;
}

float ActionView::heightAboveGround(const SceneObject& hero) const {
    const Vec3 from = hero.position() + Vec3(0, 0.3f, 0);
    for (const RayHit& hit : scene().physics().raycastAll(from, -kUp, kNothingBelow)) {
        const auto* c = dynamic_cast<const Collider*>(hit.collider);
        const SceneObject* o = hit.object.get();
        if (!c || c->isTrigger || !o || o == &hero || o->isDescendantOf(hero)) continue;
        return std::max(0.0f, hit.distance - 0.3f);
    }
    return kNothingBelow;
}

void ActionView::place(const SceneObject* followed) {
    SceneObject& self = object();
    const SceneObject* rig = self.parent();
    self.setLocalPosition(restPosition_);
    self.setLocalRotation(restRotation_);
    if (!followed || !rig) {
        fight_ = flight_ = 0;
        return;
    }
    const SceneObject& hero = rootOf(*followed);
    const bool player = hero.compareTag("Player");
    const float step = blendSpeed * world().time().deltaTime;
    const float dt = world().time().deltaTime;

    // In flight the view grows with the height over the ground; a fall or a jump is no flight.
    const float high = player && flying(hero)
                           ? clamp01((heightAboveGround(hero) - flightFrom) / (flightFull - flightFrom))
                           : 0.0f;
    // A take-off lifts the hero at once, leaving the follow camera below him
    // looking up at his feet: the view cuts up with him instead of gliding.
    if (high > flight_ && self.position().y < followed->position().y) flight_ = high;
    flight_ = flight_ < high ? std::min(high, flight_ + step) : std::max(high, flight_ - step);

    // The fight view: the line to the opponent and the middle of the pair. A
    // strike at him starts it at once; one squaring up to the hero after a moment.
    const bool strikes = HeroControllerFlags::aniControl && !flying(hero);
    const SceneObject* foe = player ? opponent(hero, strikes) : nullptr;
    // Squaring up: standing or closing in, not sweeping across in front of him.
    const Vec3 near = foe ? level(foe->position() - hero.position()) : Vec3(0);
    const bool same = foe && foe == lastNear_ && dt > 0 && glm::length(near) > 1e-3f;
    const float across = same ? std::fabs(glm::dot(near - lastNearAt_, glm::normalize(glm::cross(kUp, near)))) / dt
                              : 0.0f;
    squaredFor_ = same && across < kSteady ? squaredFor_ + dt : 0;
    lastNear_ = foe;
    lastNearAt_ = near;
    if (foe && fight_ <= 0 && !strikes && squaredFor_ < kSquaring) foe = nullptr;
    sinceFight_ = foe ? 0 : sinceFight_ + dt;
    if (foe) {
        const Vec3 to = level(foe->position() - hero.position());
        const Vec3 way = glm::length(to) > 0.05f ? glm::normalize(to) : line_;
        const Vec3 middle = 0.5f * (hero.position() + foe->position()) + Vec3(0, kChest, 0);
        if (fight_ <= 0) {
            line_ = way;
            aim_ = middle;
            side_ = clearerSide(
                hero, *foe, way, middle,
                glm::dot(self.position() - hero.position(), glm::cross(kUp, way)) < -0.3f ? -1.0f : 1.0f);
        } else {
            const Vec3 turned = glm::mix(line_, way, clamp01(kLineFollow * dt));
            if (glm::length(turned) > 1e-3f) line_ = glm::normalize(turned);
            aim_ = glm::mix(aim_, middle, clamp01(kAimFollow * dt));
        }
        fight_ = std::min(1.0f, fight_ + step);
    } else if (sinceFight_ >= kLinger || !player) {
        fight_ = std::max(0.0f, fight_ - step);
    }
    if (fight_ <= 0 && flight_ <= 0) return;

    const Vec3 pivot = followed->position();
    Vec3 at = self.position();
    Quat turn = self.rotation();
    if (flight_ > 0) {
        const float yaw = rig->eulerAngles().y;
        const Vec3 there = pivot + quatFromEuler(Vec3(0, yaw, 0)) * Vec3(0, flightUp, -flightBack);
        const float k = ease(flight_);
        at = glm::mix(at, there, k);
        turn = glm::slerp(turn, quatFromEuler(Vec3(flightPitch, yaw, 0)), k);
    }
    if (fight_ > 0) {
        const Vec3 there = pivot + glm::cross(kUp, line_) * (side_ * fightSide) - line_ * fightBack + kUp * fightUp;
        const float k = ease(fight_);
        at = glm::mix(at, there, k);
        turn = glm::slerp(turn, lookRotation(aim_ - there), k);
    }
    self.setPosition(at);
    self.setRotation(glm::normalize(turn));
}

namespace {

void checkActionView(const ActionView& v, std::vector<ContentError>& out) {
    if (!v.object().get<CameraPullIn>())
        out.push_back(ContentError::about(v, "", "no CameraPullIn beside it (its views would never be taken)",
                                          "add {\"class\": \"CameraPullIn\"} to the same drawn camera"));
    auto positive = [&](const char* field, float value, const char* unit) {
        if (!(value > 0))
            out.push_back(ContentError::about(v, field, std::string(field) + " not above 0",
                                              std::string("set \"") + field + "\" above 0 (" + unit + ")"));
    };
    positive("fightReach", v.fightReach, "m");
    positive("blendSpeed", v.blendSpeed, "per second");
    if (!(v.fightCone > 0 && v.fightCone <= 180))
        out.push_back(ContentError::about(v, "fightCone", "fightCone outside 0..180",
                                          "set \"fightCone\" above 0 and at most 180 (degrees)"));
    if (!(v.flightFrom >= 0 && v.flightFull > v.flightFrom))
        out.push_back(ContentError::about(v, "flightFull", "flightFull not above flightFrom (or flightFrom below 0)",
                                          "set \"flightFrom\" to 0 or more and \"flightFull\" above it (m)"));
    if (!(std::fabs(v.flightPitch) < 90))
        out.push_back(ContentError::about(v, "flightPitch", "flightPitch not between -90 and 90",
                                          "set \"flightPitch\" between -90 and 90 (degrees, down is positive)"));
}

const Registration<ActionView> registration("ActionView", [](ClassBuilder<ActionView>& c) {
    c.field("fightReach", &ActionView::fightReach);
    c.field("fightCone", &ActionView::fightCone);
    c.field("fightSide", &ActionView::fightSide);
    c.field("fightBack", &ActionView::fightBack);
    c.field("fightUp", &ActionView::fightUp);
    c.field("flightFrom", &ActionView::flightFrom);
    c.field("flightFull", &ActionView::flightFull);
    c.field("flightBack", &ActionView::flightBack);
    c.field("flightUp", &ActionView::flightUp);
    c.field("flightPitch", &ActionView::flightPitch);
    c.field("blendSpeed", &ActionView::blendSpeed);
    c.check(&checkActionView);
});

}  // namespace

}  // namespace hc
