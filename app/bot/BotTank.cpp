#include "app/bot/BotTank.h"

#include <algorithm>
#include <cmath>

namespace hc {

namespace {

Vec2 ground(const Vec3& p) { return {p.x, p.z}; }

// The world yaw (degrees; 0 along +Z, 90 along +X) of the way from `a` to `b`.
float yawTowards(Vec2 a, Vec2 b) { return std::atan2(b.x - a.x, b.y - a.y) * kRadToDeg; }

constexpr double kBeamEvery = 1.1;        // s: a beam lasts a second
constexpr double kTapEvery = 0.5;         // s before a press that did not take is repeated
constexpr float kBeamReach = 45.0f;       // m from the hull an enemy is fired at
constexpr float kBeamCorridor = 1.8f;     // m either side of the beam kept free of people
constexpr float kWalkedMeanwhile = 1.6f;  // m a citizen may walk while the beam is on
constexpr float kDrivenMeanwhile = 2.0f;  // m of room for a car nearing the beam
constexpr float kScanTurn = 0.6f;         // stick deflection while turning round to look
constexpr float kTurnGain = 1.0f / 15;    // stick deflection per degree off the line
constexpr float kLeastTurn = 0.15f;       // the smallest deflection that still turns the hull

// The tank's hull as the depot's tank is drawn: an olive box as long as a bus and half as high.
bool looksLikeTheTank(const SeenFigure& f) {
    if (f.shape != VisualHint::Shape::Box || f.extent.y < 1.4f || f.extent.y > 2.2f) return false;
    if (std::max(f.extent.x, f.extent.z) < 4.5f) return false;
    const float dr = f.color.r - 0.3f, dg = f.color.g - 0.35f, db = f.color.b - 0.2f;
    return std::sqrt(dr * dr + dg * dg + db * db) < 0.06f;
}

bool outcomeShown(const BotView& view) { return view.pressable({"next", "restart", "main menu"}) != nullptr; }

}  // namespace

bool BotTank::recognises(const BotView& view) {
    return view.pressable({"drive tank"}) != nullptr || view.element(kTankStick) != nullptr;
}

const SeenFigure* BotTank::hull(const BotView& view) const {
    // The camera rides behind the tank it follows: the nearest hull is the one being driven.
    const SeenFigure* best = nullptr;
    for (const SeenFigure& f : view.figures)
        if (f.depth > 0 && looksLikeTheTank(f) && (!best || f.depth < best->depth)) best = &f;
    return best;
}

bool BotTank::beamClear(const BotView& view, const SeenFigure& tank, const SeenFigure& enemy) const {
    const Vec2 from = ground(tank.place), to = ground(enemy.place);
    const float length = glm::distance(from, to);
    if (length < 1e-3f) return false;
    const Vec2 dir = (to - from) / length;
    for (const SeenFigure& f : view.figures) {
        if (f.kind != FigureKind::Citizen && f.kind != FigureKind::Traffic && f.kind != FigureKind::Hero) continue;
        const Vec2 d = ground(f.place) - from;
        const float along = glm::dot(d, dir);
        const float side = std::fabs(d.x * dir.y - d.y * dir.x);
        // The beam goes on past the enemy and lasts a second: keep the whole
        // of it free, with room for the way a citizen or a car may go meanwhile.
        const float pace = f.kind == FigureKind::Citizen   ? kWalkedMeanwhile
                           : f.kind == FigureKind::Traffic ? kDrivenMeanwhile
                                                           : 0;
        if (along > -1.0f - pace && side < kBeamCorridor + pace + 0.5f * std::max(f.extent.x, f.extent.z)) return false;
    }
    return true;
}

void BotTank::leave(World& world, BotHands& hands, const BotView& view, BotIntent& out) {
    hands.release(world, kTankStick);
    out.doing = "getting out of the tank";
    if (const SeenElement* door = view.pressable({"get out"}); door && view.clock - lastTap_ >= kTapEvery) {
        out.taps.push_back(door->box.centre());
        lastTap_ = view.clock;
    }
}

BotIntent BotTank::act(World& world, BotHands& hands, const BotView& view) {
    BotIntent out;
    if (outcomeShown(view)) {
        hands.release(world, kTankStick);
        out.doing = "mission over";
        return out;
    }
    const bool seated = view.element(kTankStick) != nullptr;
    switch (phase_) {
        case Phase::Boarding:
            if (seated) {
                phase_ = Phase::Driving;
                boardedAt_ = lastEnemySeen_ = view.clock;
                break;
            }
            if (const SeenElement* door = view.pressable({"drive tank"})) {
                out.doing = "getting into the tank";
                if (view.clock - lastTap_ >= kTapEvery) {
                    out.taps.push_back(door->box.centre());
                    lastTap_ = view.clock;
                }
            } else {
                phase_ = Phase::Out;  // the way in is gone: back on foot
            }
            return out;
        case Phase::Leaving:
            if (!seated) {
                phase_ = Phase::Out;
                out.doing = "out of the tank";
                return out;
            }
            if (view.pressable({"get out"})) {
                leavingSince_ = -1;
            } else if (leavingSince_ < 0) {
                leavingSince_ = view.clock;
            } else if (view.clock - leavingSince_ > kNoWayOut) {
                // No way out on offer: fight on from the tank.
                phase_ = Phase::Driving;
                boardedAt_ = lastEnemySeen_ = view.clock;
                beams_ = 0;
                leavingSince_ = -1;
                break;
            }
            leave(world, hands, view, out);
            return out;
        case Phase::Driving:
            if (!seated) {
                phase_ = Phase::Out;
                return out;
            }
            break;
        case Phase::Out: return out;
    }

    const bool beamDone = view.clock - lastBeam_ >= kBeamEvery;
    if (!beamDone) {
        // The beam is on: a turn now would sweep it sideways into the street.
        hands.release(world, kTankStick);
        out.doing = "holding the beam";
        return out;
    }
    if ((beams_ >= kBeamsBeforeLeaving && beamDone) || view.clock - lastEnemySeen_ > kSearchBeforeLeaving ||
        view.clock - boardedAt_ > kLongestStay) {
        phase_ = Phase::Leaving;
        leave(world, hands, view, out);
        return out;
    }

    const SeenFigure* tank = hull(view);
    const SeenFigure* enemy = nullptr;
    float nearest = kBeamReach;
    if (tank)
        for (const SeenFigure& f : view.figures) {
            if (f.kind != FigureKind::Enemy || f.depth <= 0) continue;
            const float d = glm::distance(ground(f.place), ground(tank->place));
            if (d < nearest) {
                nearest = d;
                enemy = &f;
            }
        }
    if (!enemy) {
        out.doing = "turning the tank to look for enemies";
        hands.hold(world, kTankStick, {kScanTurn, 0});
        return out;
    }
    lastEnemySeen_ = view.clock;
    const float diff = wrapAngle(yawTowards(ground(tank->place), ground(enemy->place)) - tank->yaw);
    const float tolerance = std::max(0.5f, std::atan2(0.3f, std::max(nearest, 0.5f)) * kRadToDeg);
    if (std::fabs(diff) > tolerance) {
        out.doing = "aiming the tank";
        float turn = std::clamp(diff * kTurnGain, -1.0f, 1.0f);
        if (std::fabs(turn) < kLeastTurn) turn = diff > 0 ? kLeastTurn : -kLeastTurn;
        hands.hold(world, kTankStick, {turn, 0});
        return out;
    }
    hands.release(world, kTankStick);
    out.doing = "holding the aim";
    if (!beamDone || !beamClear(view, *tank, *enemy)) return out;
    if (const SeenElement* fire = view.pressable({"fire"})) {
        out.doing = "firing the tank";
        out.taps.push_back(fire->box.centre());
        lastBeam_ = view.clock;
        ++beams_;
    }
    return out;
}

}  // namespace hc
