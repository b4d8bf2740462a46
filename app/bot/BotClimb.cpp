#include "app/bot/BotClimb.h"

#include <cmath>

#include "platform/core/World.h"

namespace hc {

namespace {

Vec2 ground(const Vec3& p) { return {p.x, p.z}; }

float yawTowards(Vec2 a, Vec2 b) { return std::atan2(b.x - a.x, b.y - a.y) * kRadToDeg; }

float colourDistance(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// How the climbing house is drawn: the ladder up its wall, the strip at the
// far edge of its roof.
constexpr Color kLadder{0.95f, 0.55f, 0.1f, 1};
constexpr Color kStrip{0.2f, 0.7f, 0.3f, 1};
constexpr float kHigh = 3.0f;  // m above the street: standing on a house

bool isLadder(const SeenFigure& f) {
    return f.shape == VisualHint::Shape::Box && f.extent.y >= 3.0f && std::fmax(f.extent.x, f.extent.z) < 2.0f &&
           colourDistance(f.color, kLadder) < 0.15f;
}

bool isStrip(const SeenFigure& f) {
    return f.shape == VisualHint::Shape::Box && f.extent.y < 0.2f && colourDistance(f.color, kStrip) < 0.15f;
}

// Stick axes that walk the way `worldYaw` at `deflection` (the stick's up is the view's forward).
Vec2 stickFor(const BotView& view, float worldYaw, float deflection) {
    const float rel = wrapAngle(worldYaw - view.viewYaw) * kDegToRad;
    return Vec2(std::sin(rel), std::cos(rel)) * deflection;
}

// The hero's own flight: its strike is offered in place of the take-off.
bool flying(const BotView& view) {
    bool strike = false;
    for (const SeenElement& e : view.elements) {
        if (!e.button) continue;
        const std::string label = lowerCase(e.label);
        if (label == "fly") return false;
        strike = strike || label == "strike";
    }
    return strike;
}

}  // namespace

const SeenFigure* BotClimb::houseUnder(const BotView& view, const SeenFigure& hero) const {
    for (const SeenFigure& f : view.figures) {
        if (f.kind != FigureKind::Building) continue;
        const Vec2 d = ground(hero.place) - ground(f.place);
        const float top = f.place.y + 0.5f * f.extent.y;
        if (std::fabs(d.x) <= 0.5f * f.extent.x + 0.5f && std::fabs(d.y) <= 0.5f * f.extent.z + 0.5f &&
            std::fabs(hero.place.y - top) < 1.5f)
            return &f;
    }
    return nullptr;
}

bool BotClimb::wanted(const BotView& view) {
    if (view.advertShowing || view.exitDialog || view.pressable({"next", "restart", "main menu", "resume"}))
        return false;
    // Gliding over a roof is not standing on it: the glide carries him on.
    if (flying(view) && !view.element(kClimbStick)) return false;
    const SeenFigure* hero = view.hero();
    if (view.element(kClimbStick)) return true;
    if (hero) lastHeroHeight_ = hero->place.y;
    if (strideYaw_ && hero && hero->place.y > 0.5f) return true;  // on the way down from the strip
    strideYaw_.reset();
    return hero && hero->place.y > kHigh && houseUnder(view, *hero);
}

void BotClimb::done(World& world, BotHands& hands) {
    if (hands.holding(kClimbStick)) hands.release(world, kClimbStick);
    climbingDown_.reset();
}

BotIntent BotClimb::act(World& world, BotHands& hands, const BotView& view) {
    BotIntent out;
    const SeenFigure* hero = view.hero();
    if (view.element(kClimbStick)) {
        // On the wall: down when the climb began up high, else up onto the
        // roof; found on the wall already (handed the game there), down: the
        // missions are fought in the street.
        if (!climbingDown_) climbingDown_ = !lastHeroHeight_ || *lastHeroHeight_ > kHigh;
        out.doing = *climbingDown_ ? "climb down" : "climb up";
        hands.hold(world, kClimbStick, Vec2(0, *climbingDown_ ? -1.0f : 1.0f));
        return out;
    }
    done(world, hands);
    if (!hero) {
        out.doing = "look for the hero";
        return out;
    }
    const Vec2 at = ground(hero->place);
    if (strideYaw_) {
        out.doing = "step down from the roof";
        out.move = stickFor(view, *strideYaw_, 1.0f);
        return out;
    }
    // The way down: the strip on this roof (walk over it and on), else the ladder's head.
    const SeenFigure* house = houseUnder(view, *hero);
    const SeenFigure* strip = nullptr;
    const SeenFigure* ladder = nullptr;
    for (const SeenFigure& f : view.figures) {
        if (isStrip(f) && std::fabs(f.place.y - hero->place.y) < 1.0f) strip = &f;
        if (isLadder(f) && std::fabs(f.place.y + 0.5f * f.extent.y - hero->place.y) < 1.5f) ladder = &f;
    }
    if (strip && house) {
        // Straight out over the strip, the short way off the roof, and on until down.
        const Vec2 d = ground(strip->place) - ground(house->place);
        const Vec2 edge = std::fabs(d.x) > std::fabs(d.y) ? Vec2(d.x > 0 ? 1 : -1, 0) : Vec2(0, d.y > 0 ? 1 : -1);
        strideYaw_ = yawTowards(Vec2(0), edge);
        out.doing = "walk over the strip";
        out.move = stickFor(view, *strideYaw_, 1.0f);
        return out;
    }
    if (ladder) {
        // To the ladder's head, a little inside the edge; slowly at the end.
        Vec2 goal = ground(ladder->place);
        if (house) goal += glm::normalize(ground(house->place) - goal) * 0.3f;
        const float d = glm::distance(at, goal);
        out.doing = "walk to the ladder";
        out.move = stickFor(view, yawTowards(at, goal), d < 2.0f ? 0.35f : 0.8f);
        return out;
    }
    // Nothing seen yet: turn on the spot, never walking towards an edge.
    out.doing = "look for the way down";
    out.move = stickFor(view, view.viewYaw + 100.0f, 0.05f);
    return out;
}

}  // namespace hc
