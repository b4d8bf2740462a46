#include "app/bot/BotRescue.h"

#include <algorithm>
#include <cmath>

#include "app/bot/BotDriving.h"

namespace hc {

namespace {

constexpr double kPatience = 150;        // s of watching before the rescue counts as lost
constexpr double kTapPause = 0.5;        // s between two fly taps
constexpr float kHighAbove = 3;          // m above the hero's feet where someone waits "up there"
constexpr float kCarriedHeight = 1.55f;  // the carried figure is drawn smaller than the waiting one
constexpr float kBeside = 1.2f;          // m: a figure this close (level distance) is at the hero's side
constexpr float kOverPerson = 0.3f;      // m: let the stick go this close above her
constexpr float kOverRing = 1.2f;        // m: let the stick go this close above the ring's centre
constexpr float kSlowDown = 4;           // m from the goal where the stick eases off

bool near(const Color& c, float r, float g, float b, float tolerance) {
    return std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance && std::abs(c.b - b) < tolerance;
}

// The person to rescue: a pink figure.
bool looksLikePerson(const SeenFigure& f) {
    return f.shape == VisualHint::Shape::Capsule && near(f.color, 0.95f, 0.5f, 0.6f, 0.08f);
}

// The drop-off: a flat ring glowing cyan.
bool looksLikeDropOff(const SeenFigure& f) {
    return f.shape == VisualHint::Shape::Box && near(f.color, 0.1f, 0.85f, 0.95f, 0.08f) && f.extent.y < 0.5f;
}

float levelDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

bool outcomeShown(const BotView& view) { return view.pressable({"next", "restart", "main menu"}) != nullptr; }

}  // namespace

bool BotRescue::recognises(const BotView& view) {
    if (view.element(BotDriving::kCarStick)) return false;
    const SeenFigure* hero = view.hero();
    if (!hero) return false;
    // In flight on the flight stick (a rescue under way), or on foot with her waiting up high.
    const bool flying = view.element(kFlightStick) != nullptr;
    for (const SeenFigure& f : view.figures) {
        if (looksLikePerson(f) && (flying || f.place.y > hero->place.y + kHighAbove)) return true;
        if (flying && looksLikeDropOff(f)) return true;
    }
    return false;
}

Vec2 BotRescue::stickTowards(const BotView& view, const Vec3& from, const Vec3& goal) const {
    const Vec2 way(goal.x - from.x, goal.z - from.z);
    const float d = glm::length(way);
    if (d < 1e-3f) return Vec2(0);
    // The stick's up is the view's forward: turn the world bearing into the view's frame.
    const float bearing = std::atan2(way.x, way.y) * kRadToDeg;
    const float angle = (bearing - view.viewYaw) * kDegToRad;
    const float deflection = std::clamp(d / kSlowDown, 0.15f, 1.0f);
    return Vec2(std::sin(angle), std::cos(angle)) * deflection;
}

BotIntent BotRescue::act(World& world, BotHands& hands, const BotView& view) {
    BotIntent out;
    out.doing = "rescuing";
    if (started_ < 0) started_ = view.clock;
    if (outcomeShown(view)) {
        hands.release(world, kFlightStick);
        out.doing = "rescue over";
        return out;
    }
    if (view.clock - started_ > kPatience) {
        hands.release(world, kFlightStick);
        gaveUp_ = true;
        out.doing = "giving up the rescue";
        return out;
    }
    const SeenFigure* hero = view.hero();
    if (!hero) {
        hands.release(world, kFlightStick);
        out.doing = "looking for the hero";
        return out;
    }
    for (const SeenFigure& f : view.figures) {
        if (looksLikePerson(f)) {
            if (levelDistance(f.place, hero->place) < kBeside && f.extent.y < kCarriedHeight) carrying_ = true;
            else if (!carrying_)
                person_ = f.place;
        }
        if (looksLikeDropOff(f)) dropOff_ = f.place;
    }

    const bool flying = view.element(kFlightStick) != nullptr;
    const std::optional<Vec3>& goal = carrying_ ? dropOff_ : person_;
    const SeenElement* fly = view.pressable({"fly"});
    const auto takeOff = [&] {
        if (fly && view.clock - lastTakeOff_ > kTapPause) {
            out.taps.push_back(fly->box.centre());
            lastTakeOff_ = view.clock;
        }
    };

    if (!goal) {
        // Nothing to head for in view: up into the air and round in a wide turn to look.
        if (flying) hands.hold(world, kFlightStick, {0.6f, 0.8f});
        else
            takeOff();
        out.doing = carrying_ ? "looking for the drop-off" : "looking for her";
        return out;
    }
    const float d = levelDistance(*goal, hero->place);
    if (flying) {
        const float over = carrying_ ? kOverRing : kOverPerson;
        if (d > over) {
            hands.hold(world, kFlightStick, stickTowards(view, hero->place, *goal));
            out.doing = carrying_ ? "flying her to the drop-off" : "flying to her";
        } else {
            hands.release(world, kFlightStick);
            out.doing = carrying_ ? "coming down into the drop-off" : "coming down beside her";
        }
        return out;
    }
    hands.release(world, kFlightStick);
    // Still coming down over the goal: let him land.
    if (d < (carrying_ ? kOverRing : kOverPerson) + 1 && hero->place.y > goal->y + 0.5f) {
        out.doing = "landing";
        return out;
    }
    // On his feet: walk the last steps on the same level, else take off.
    const bool sameLevel = std::abs(goal->y - hero->place.y) < 2.5f;
    if (sameLevel && d < 3) {
        out.move = stickTowards(view, hero->place, *goal);
        out.doing = carrying_ ? "walking into the drop-off" : "walking up to her";
        return out;
    }
    takeOff();
    out.doing = fly ? "taking off" : "waiting for the fly button";
    return out;
}

}  // namespace hc
