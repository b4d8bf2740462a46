#include "app/bot/BotAirCombat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/World.h"
#include "platform/services/Input.h"
#include "platform/ui/Gui.h"

namespace hc {

namespace {

// How the things of an air battle look (the templates' colours).
constexpr Color kOwnLook{0.2f, 0.45f, 0.95f, 1};
constexpr Color kEnemyLook{0.85f, 0.15f, 0.15f, 1};
constexpr Color kTargetLook{0.45f, 0.42f, 0.2f, 1};
constexpr Color kEnemyBlip{1, 0.2f, 0.2f, 1};

constexpr int kSteerId = 11;     // the steering finger
constexpr int kThrottleId = 12;  // the thumb on the throttle strip

// The sight: where the guns point on the screen, a little above the middle
// (the chase view looks down past the aircraft), as a fraction of the height.
constexpr float kSightAbove = 0.077f;
constexpr float kCruiseHeight = 110;  // m
constexpr float kFloor = 55;          // m: lower than this, pull up
constexpr float kLowest = 80;         // m: no diving below this at a ground target
constexpr float kMissileRange = 600;  // m: a lock farther than this is not worth a missile
constexpr float kBreakAway = 150;     // m (camera depth): closer to an enemy than this, turn away

bool looksLike(const Color& c, const Color& look) {
    const float d = std::fabs(c.r - look.r) + std::fabs(c.g - look.g) + std::fabs(c.b - look.b);
    return d < 0.12f;
}

Vec2 clampLength(Vec2 v, float most) {
    const float l = glm::length(v);
    return l > most ? v * (most / l) : v;
}

}  // namespace

bool BotAirCombat::recognises(const BotView& view) { return view.element("ThrottleStrip") && view.button("missile"); }

void BotAirCombat::lift(World& world) {
    if (!steering_.down) return;
    hands_.touch(world, {kSteerId, TouchPhase::Ended, steering_.at});
    steering_.down = false;
}

void BotAirCombat::steer(World& world, Vec2 drag) {
    if (!steering_.down) {
        // Put the finger down in the middle of the steering area.
        steering_.at = Vec2(screen_.x * 0.25f, screen_.y * 0.5f);
        steering_.ref = Vec2(steering_.at.x, screen_.y - steering_.at.y);
        steering_.down = true;
        hands_.touch(world, {kSteerId, TouchPhase::Began, steering_.at});
        return;
    }
    // The area's reference trails the finger by half the way each frame: to
    // drag by `drag` now, the finger goes to the reference plus the drag.
    const Vec2 fingerTopLeft = steering_.ref + drag;
    const Vec2 at(fingerTopLeft.x, screen_.y - fingerTopLeft.y);
    const bool inside = at.x > 60 && at.x < screen_.x * 0.5f - 60 && at.y > 90 && at.y < screen_.y - 160;
    if (!inside) {
        lift(world);  // near the edge: lift and put it down in the middle again
        return;
    }
    steering_.at = at;
    steering_.ref += drag * 0.5f;
    hands_.touch(world, {kSteerId, TouchPhase::Moved, at});
}

bool BotAirCombat::throttleStep(World& world) {
    // The thumb goes onto the strip with the steering finger off the glass
    // (the strip lies inside the steering area), then comes off again.
    switch (throttleStage_) {
        case 1:
            lift(world);
            throttleStage_ = 2;
            return true;
        case 2:
            hands_.touch(world, {kThrottleId, TouchPhase::Began, thumbAt_});
            throttleStage_ = 3;
            return true;
        case 3:
            hands_.touch(world, {kThrottleId, TouchPhase::Ended, thumbAt_});
            throttleStage_ = 0;
            throttleSet_ = throttleWanted_;
            return true;
        default: return false;
    }
}

void BotAirCombat::keep(World& world) {
    if (throttleStep(world)) return;
    if (steering_.down) steer(world, drag_);
}

std::vector<BotAirCombat::Mark> BotAirCombat::marks(World& world, const BotView& view) const {
    std::vector<Mark> out;
    const Gui* gui = world.tryService<Gui>();
    if (!gui) return out;
    for (const Gui::Item& item : gui->drawn()) {
        const std::string& t = item.text;
        if (item.isButton || t.size() < 3 || t[0] != '[') continue;
        const bool locked = t.rfind("[[", 0) == 0;
        const std::size_t digits = t.find_first_of("0123456789");
        if (digits == std::string::npos) continue;
        Mark m;
        m.locked = locked;
        m.distance = static_cast<float>(std::atof(t.c_str() + digits));
        m.screen = Vec2(item.rect.x + item.rect.width * 0.5f,
                        view.screenSize.y - (item.rect.y + item.rect.height * 0.5f));
        out.push_back(m);
    }
    return out;
}

std::vector<BotAirCombat::Blip> BotAirCombat::blips(const BotView& view, float& radius) const {
    std::vector<Blip> out;
    const SeenElement* radar = view.element("Radar");
    if (!radar) return out;
    const Vec2 centre = radar->box.centre();
    radius = std::min(radar->box.size().x, radar->box.size().y) * 0.5f;
    for (const SeenElement& e : view.elements) {
        if (e.name != "RadarDot") continue;
        out.push_back({e.box.centre() - centre, looksLike(e.color, kEnemyBlip)});
    }
    return out;
}

void BotAirCombat::tapButton(const BotView& view, const char* label, double& last, double every, BotIntent& out) {
    if (view.clock - last < every) return;
    const SeenElement* b = nullptr;
    for (const SeenElement& e : view.elements)
        if (e.button && e.pressable && lowerCase(e.label) == label) b = &e;
    if (!b) return;
    out.taps.push_back(b->box.centre());
    last = view.clock;
}

void BotAirCombat::fire(const BotView& view, const std::vector<Mark>& marks, const SeenFigure* target, Vec2 error,
                        BotIntent& out) {
    for (const Mark& m : marks)
        if (m.locked && m.distance <= kMissileRange) {
            tapButton(view, "missile", lastMissile_, 1.6, out);
            break;
        }
    if (!target) return;
    const float off = glm::length(error);
    if (off < 25 && target->depth < 400) {
        tapButton(view, "gun", lastGun_, 0.16, out);
        tapButton(view, "gun 2", lastCannon_, 0.42, out);
    }
    if (off < 20 && target->depth < 480) tapButton(view, "missile 2", lastRocket_, 0.85, out);
}

BotIntent BotAirCombat::act(World& world, const BotView& view) {
    BotIntent out;
    if (view.advertShowing) {
        out.doing = "close the advert";
        out.taps.push_back(view.screenSize * 0.5f);
        return out;
    }
    if (view.pressable({"next", "restart", "main menu"})) {
        out.doing = "battle over";
        drag_ = Vec2(0);
        lift(world);
        return out;
    }

    screen_ = view.screenSize;
    if (throttleStage_ == 0 && std::fabs(throttleSet_ - throttleWanted_) > 0.01f) {
        // Along the strip as drawn: its left end is slow, its right end fast.
        if (const SeenElement* strip = view.element("ThrottleStrip")) {
            thumbAt_ = Vec2(strip->box.min.x + throttleWanted_ * strip->box.size().x, strip->box.centre().y);
            throttleStage_ = 1;
        }
    }
    if (throttleStep(world)) {
        out.doing = "throttle";
        return out;
    }

    // Where am I: my own aircraft in the chase view, and its height.
    std::optional<float> height;
    for (const SeenFigure& f : view.figures)
        if (f.shape == VisualHint::Shape::Box && looksLike(f.color, kOwnLook) && f.extent.z > 6) height = f.place.y;

    // What to hunt: an enemy close by on the radar first, else the nearest ground target.
    float radius = 100;
    const std::vector<Blip> radar = blips(view, radius);
    const Blip* pick = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Blip& b : radar) {
        const float d = glm::length(b.offset) * (b.enemy ? 0.5f : 1.0f);
        if (d < best) {
            best = d;
            pick = &b;
        }
    }
    const bool huntEnemy = pick && pick->enemy;

    // The quarry on the screen, if it is in view: the nearest of its kind.
    const SeenFigure* target = nullptr;
    for (const SeenFigure& f : view.figures) {
        if (f.shape != VisualHint::Shape::Box || f.depth <= 0) continue;
        const bool enemy = looksLike(f.color, kEnemyLook) && f.extent.z > 6;
        const bool ground = looksLike(f.color, kTargetLook) && f.extent.x > 4;
        if (!(huntEnemy ? enemy : ground)) continue;
        if (!target || f.depth < target->depth) target = &f;
    }

    const Vec2 sight(view.screenSize.x * 0.5f, view.screenSize.y * (0.5f + kSightAbove));
    Vec2 drag(0);
    Vec2 error(0);
    if (target) {
        out.doing = huntEnemy ? "attack an enemy" : "attack a ground target";
        error = target->screen - sight;
        const Vec2 change = hadError_ ? error - lastError_ : Vec2(0);
        lastError_ = error;
        hadError_ = true;
        // Finger right for a quarry to the right, down the screen (nose up) for one above.
        drag = error * (1.0f / 90.0f) + change * (1.0f / 12.0f);
        if (!huntEnemy && height && *height < kLowest) drag.y = std::max(drag.y, 0.0f);
        // Too close to an enemy: break away (up and to the other side) rather than collide.
        if (huntEnemy && target->depth < kBreakAway) {
            out.doing = "break away";
            drag = Vec2(error.x > 0 ? -1.0f : 1.0f, 1.0f);
        }
    } else {
        hadError_ = false;
        out.doing = pick ? (huntEnemy ? "turn towards an enemy" : "turn towards a ground target") : "cruise";
        if (pick) {
            const float bearing = std::atan2(pick->offset.x, pick->offset.y);
            drag.x = std::clamp(bearing / 0.8f, -1.0f, 1.0f);
        }
        if (height) drag.y = std::clamp((kCruiseHeight - *height) / 60.0f, -0.6f, 0.6f);
    }
    if (height && *height < kFloor) drag.y = 1;  // too low: pull up whatever the quarry
    if (std::fabs(drag.x) < 0.02f) drag.x = 0;
    if (std::fabs(drag.y) < 0.02f) drag.y = 0;
    drag_ = clampLength(drag, 1.0f);
    steer(world, drag_);
    fire(view, marks(world, view), target, error, out);
    return out;
}

}  // namespace hc
