#include "app/bot/BotHelicopter.h"

#include <algorithm>
#include <cmath>

namespace hc {

namespace {

Vec2 ground(const Vec3& p) { return {p.x, p.z}; }

// The world yaw (degrees; 0 along +Z, 90 along +X) of the way from `a` to `b`.
float yawTowards(Vec2 a, Vec2 b) { return std::atan2(b.x - a.x, b.y - a.y) * kRadToDeg; }

float colourDistance(const Color& c, float r, float g, float b) {
    const float dr = c.r - r, dg = c.g - g, db = c.b - b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// The helicopter as the mission draws it: an olive box as long as a van.
bool looksLikeTheHelicopter(const SeenFigure& f) {
    return f.shape == VisualHint::Shape::Box && f.extent.y > 1.5f && f.extent.y < 2.5f &&
           std::max(f.extent.x, f.extent.z) > 5.0f && colourDistance(f.color, 0.25f, 0.3f, 0.2f) < 0.06f;
}

// The landing pad: a flat white square several metres wide.
bool looksLikeThePad(const SeenFigure& f) {
    return f.shape == VisualHint::Shape::Box && f.extent.y < 0.6f && std::min(f.extent.x, f.extent.z) > 5.0f &&
           colourDistance(f.color, 0.9f, 0.9f, 0.9f) < 0.08f;
}

constexpr double kTapEvery = 0.5;      // s before a press that did not take is repeated
constexpr float kClearance = 6.0f;     // m above the highest roof seen to cruise at
constexpr float kLeastCruise = 20.0f;  // m: the cruising height however low the roofs
constexpr float kOverPad = 1.0f;       // m from the pad's centre that counts as over it
constexpr float kTurnGain = 1.0f / 30;
constexpr double kWaitOnPad = 10;      // s on the pad before giving up on it
constexpr float kLandedHeight = 0.9f;  // m above the pad's foot where the descent stops

bool outcomeShown(const BotView& view) { return view.pressable({"next", "restart", "main menu"}) != nullptr; }

}  // namespace

bool BotHelicopter::recognises(const BotView& view) {
    return view.pressable({kDoor.c_str()}) != nullptr || view.element(kMoveStick) != nullptr;
}

const char* BotHelicopter::phase() const {
    switch (phase_) {
        case Phase::Boarding: return "boarding";
        case Phase::Climbing: return "climbing";
        case Phase::Cruising: return "cruising";
        case Phase::Descending: return "descending";
        case Phase::Done: break;
    }
    return "done";
}

void BotHelicopter::look(const BotView& view) {
    const SeenFigure* heli = nullptr;
    for (const SeenFigure& f : view.figures) {
        if (f.depth <= 0) continue;
        if (f.kind == FigureKind::Building) ceiling_ = std::max(ceiling_, f.place.y + f.extent.y);
        if (looksLikeThePad(f)) pad_ = f.place;
        // The camera rides behind the helicopter it follows: the nearest one is ours.
        if (looksLikeTheHelicopter(f) && (!heli || f.depth < heli->depth)) heli = &f;
    }
    if (heli) {
        body_ = heli->place;
        heading_ = heli->yaw;
    }
}

void BotHelicopter::letGo(World& world, BotHands& hands) {
    hands.release(world, kLiftStick);
    hands.release(world, kMoveStick);
}

BotIntent BotHelicopter::act(World& world, BotHands& hands, const BotView& view) {
    BotIntent out;
    out.doing = "flying the helicopter";
    if (outcomeShown(view)) {
        letGo(world, hands);
        out.doing = "mission over";
        return out;
    }
    const bool seated = view.element(kMoveStick) != nullptr;
    if (phase_ == Phase::Boarding) {
        if (seated) {
            phase_ = Phase::Climbing;
        } else if (const SeenElement* door = view.pressable({kDoor.c_str()})) {
            out.doing = "getting into the helicopter";
            if (view.clock - lastTap_ >= kTapEvery) {
                out.taps.push_back(door->box.centre());
                lastTap_ = view.clock;
            }
            return out;
        } else {
            phase_ = Phase::Done;
            return out;
        }
    }
    if (!seated) {
        // The sticks are gone: landed (the mission ends by itself) or put out of the helicopter.
        letGo(world, hands);
        phase_ = Phase::Done;
        out.doing = "out of the helicopter";
        return out;
    }
    look(view);
    if (!body_) {
        letGo(world, hands);
        return out;
    }
    const float cruise = std::max(kLeastCruise, ceiling_ + kClearance);
    switch (phase_) {
        case Phase::Climbing:
            out.doing = "climbing";
            hands.release(world, kMoveStick);
            hands.hold(world, kLiftStick, {0, 1});
            if (body_->y >= cruise) phase_ = Phase::Cruising;
            return out;
        case Phase::Cruising: {
            if (body_->y < cruise - 1) {  // a taller roof came into view
                phase_ = Phase::Climbing;
                return out;
            }
            if (!pad_) {
                out.doing = "turning to look for the pad";
                hands.release(world, kMoveStick);
                hands.hold(world, kLiftStick, {0.5f, 0});
                return out;
            }
            const Vec2 to = ground(*pad_) - ground(*body_);
            const float distance = glm::length(to);
            if (distance <= kOverPad) {
                phase_ = Phase::Descending;
                return out;
            }
            // Face the pad, then fly at it, slowing down over the last metres.
            const float diff = wrapAngle(yawTowards(ground(*body_), ground(*pad_)) - heading_);
            const float turn = std::clamp(diff * kTurnGain, -1.0f, 1.0f);
            hands.hold(world, kLiftStick, {std::fabs(diff) < 0.5f ? 0.0f : turn, 0});
            // The rest in the helicopter's own axes, so a late turn does not overshoot.
            const float rad = heading_ * kDegToRad;
            const Vec2 forward(std::sin(rad), std::cos(rad)), right(std::cos(rad), -std::sin(rad));
            const float speed = std::clamp(distance / 8.0f, 0.05f, 1.0f);
            const Vec2 axes = glm::normalize(Vec2(glm::dot(to, right), glm::dot(to, forward))) * speed;
            if (std::fabs(diff) < 30.0f || distance < 8.0f) hands.hold(world, kMoveStick, axes);
            else
                hands.release(world, kMoveStick);
            out.doing = "flying to the pad";
            return out;
        }
        case Phase::Descending: {
            out.doing = "coming down onto the pad";
            hands.release(world, kLiftStick);
            const Vec2 to = pad_ ? ground(*pad_) - ground(*body_) : Vec2(0);
            const float rad = heading_ * kDegToRad;
            const Vec2 forward(std::sin(rad), std::cos(rad)), right(std::cos(rad), -std::sin(rad));
            // Keep over the centre while sinking.
            const Vec2 drift = Vec2(glm::dot(to, right), glm::dot(to, forward)) * 0.2f;
            // Low enough for the downward look to find the pad: stop there, the mission ends by itself.
            if (pad_ && body_->y <= pad_->y + kLandedHeight) {
                letGo(world, hands);
                out.doing = "landed on the pad";
                if (landedAt_ < 0) landedAt_ = view.clock;
                // A pad that ends nothing: get out and go on on foot.
                if (view.clock - landedAt_ > kWaitOnPad) {
                    if (const SeenElement* door = view.pressable({"get out"});
                        door && view.clock - lastTap_ >= kTapEvery) {
                        out.taps.push_back(door->box.centre());
                        lastTap_ = view.clock;
                        out.doing = "getting out of the helicopter";
                    }
                }
                return out;
            }
            hands.hold(world, kLiftStick, {0, -1});
            if (glm::length(drift) > 0.02f) hands.hold(world, kMoveStick, glm::clamp(drift, Vec2(-0.3f), Vec2(0.3f)));
            else
                hands.release(world, kMoveStick);
            return out;
        }
        default: return out;
    }
}

}  // namespace hc
