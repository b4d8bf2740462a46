#include "app/bot/BotDuel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace hc {

namespace {

Vec2 ground(const Vec3& p) { return {p.x, p.z}; }

// The world yaw (degrees; 0 along +Z, 90 along +X) of the way from `a` to `b`.
float yawTowards(Vec2 a, Vec2 b) { return std::atan2(b.x - a.x, b.y - a.y) * kRadToDeg; }

bool heard(const BotView& view, const char* clip) {
    return std::find(view.sounds.begin(), view.sounds.end(), clip) != view.sounds.end();
}

bool outcomeOrPause(const BotView& view) {
    return view.advertShowing || view.exitDialog || view.pressable({"next", "restart", "main menu", "resume"});
}

constexpr double kMemory = 20.0;        // s a fighter out of view is still believed where it was
constexpr double kRetry = 0.25;         // s before pressing again after a press that did not land
constexpr double kMargin = 0.05;        // s added to the hold-off, for the time between two looks
constexpr float kPressWithin = 1.35f;   // m: presses are made this close (the eyes misjudge by a little)
constexpr float kKeepAway = 2.2f;       // m kept from a fighter once the duel is left
constexpr double kStillStanding = 3.5;  // s: a beaten fighter falls and is gone within this

}  // namespace

bool BotDuel::recognises(const BotView& view) { return view.button("duel punch") != nullptr; }

bool BotDuel::looksLikeFighter(const SeenFigure& f) {
    if (f.shape != VisualHint::Shape::Capsule || f.extent.y < 1.0f || f.extent.y > 2.6f) return false;
    const float dr = f.color.r - kFighterColour.r, dg = f.color.g - kFighterColour.g, db = f.color.b - kFighterColour.b;
    return std::sqrt(dr * dr + dg * dg + db * db) < kFighterTolerance;
}

void BotDuel::see(const BotView& view, Vec2 hero) {
    for (const SeenFigure& f : view.figures) {
        if (f.kind == FigureKind::Building)
            streets_.building(f.id, {ground(f.place), Vec2(f.extent.x, f.extent.z) * 0.5f, f.yaw});
        if (!looksLikeFighter(f)) continue;
        Fighter& fighter = fighters_[f.id];
        fighter.place = ground(f.place);
        fighter.seen = view.clock;
        // Still standing well after the punches that should have beaten it: they
        // went to another fighter, and this one is whole.
        if (fighter.beaten && view.clock - fighter.beatenAt > kStillStanding) {
            fighter.beaten = false;
            fighter.landed = 0;
        }
    }
    // Forget what is no longer there: out of memory's reach, or where it was but not seen.
    for (auto it = fighters_.begin(); it != fighters_.end();) {
        const bool old = view.clock - it->second.seen > kMemory;
        const bool gone = it->second.seen < view.clock && glm::distance(it->second.place, hero) < 2.5f;
        it = old || gone ? fighters_.erase(it) : std::next(it);
    }
}

std::optional<std::uint64_t> BotDuel::nearestFighter(Vec2 hero) const {
    std::optional<std::uint64_t> best;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const auto& [id, f] : fighters_) {
        if (!standing(f)) continue;
        float score = glm::distance(f.place, hero);
        if (id == target_) score -= 1.0f;  // stay with the one being fought
        if (score < bestScore) {
            bestScore = score;
            best = id;
        }
    }
    return best;
}

float BotDuel::barLeft(const BotView& view) {
    const SeenElement* bar = view.element("DuelBar");
    if (!bar) return 1;
    const float width = std::max(0.0f, bar->box.size().x);
    barFull_ = std::max(barFull_, width);
    return barFull_ > 0 ? width / barFull_ : 1;
}

float BotDuel::healthLeft(const BotView& view) {
    for (const SeenElement& e : view.elements) {
        const std::string path = lowerCase(e.path);
        if (e.hasImage && path.find("health") != std::string::npos) return e.fill;
    }
    return 1;
}

std::optional<BotIntent> BotDuel::act(const BotView& view) {
    if (outcomeOrPause(view)) return std::nullopt;
    const SeenFigure* heroFigure = view.hero();
    if (!heroFigure) return std::nullopt;
    const Vec2 hero = ground(heroFigure->place);
    see(view, hero);

    // The last press: did it land? A landed punch thuds at once.
    if (pending_) {
        if (heard(view, "punch")) {
            landedAt_ = pressedAt_;
            auto it = fighters_.find(*pending_);
            if (it != fighters_.end() && ++it->second.landed >= kPunchesToBeat && !it->second.beaten) {
                it->second.beaten = true;
                it->second.beatenAt = view.clock;
            }
        }
        pending_.reset();
    }

    if (!givenUp_ && (barLeft(view) < kBarLow || healthLeft(view) < kHealthLow)) givenUp_ = true;
    BotIntent out;
    if (givenUp_) {
        out.doing = "keep out of the duel";
        if (!keepAway(view, hero, out)) return std::nullopt;
        return out;
    }
    const auto id = nearestFighter(hero);
    if (!id) {
        inReach_ = false;
        return std::nullopt;
    }
    if (*id != target_) {
        target_ = *id;
        inReach_ = false;
    }
    fight(view, hero, *id, out);
    return out;
}

void BotDuel::fight(const BotView& view, Vec2 hero, std::uint64_t id, BotIntent& out) {
    Fighter& f = fighters_.at(id);
    const float d = glm::distance(hero, f.place);
    const float wanted = yawTowards(hero, f.place);
    if (d > kReach) {
        if (inReach_) f.landed = 0;  // stepped out: the fighter is whole again
        inReach_ = false;
    }
    if (d > kCloseTo) {
        out.doing = "walk up to the fighter";
        walkTo(view, hero, f.place, d > 3.0f ? 1.0f : 0.45f, out);
    } else {
        out.doing = "duel";
        steer(view, wanted, 0.05f, out);  // face him without pushing
    }
    if (d > kPressWithin) return;
    inReach_ = true;
    const bool heldOff = view.clock - landedAt_ < kHeldOff + kMargin;
    if (heldOff || view.clock - pressedAt_ < kRetry) return;
    if (const SeenElement* punch = view.pressable({"duel punch"})) {
        out.doing = "duel punch";
        out.taps.push_back(punch->box.centre());
        pressedAt_ = view.clock;
        pending_ = id;
    }
}

bool BotDuel::keepAway(const BotView& view, Vec2 hero, BotIntent& out) {
    for (const auto& [id, f] : fighters_) {
        if (!standing(f) || glm::distance(f.place, hero) > kKeepAway) continue;
        steer(view, yawTowards(f.place, hero), 1.0f, out);
        return true;
    }
    return false;
}

void BotDuel::walkTo(const BotView& view, Vec2 hero, Vec2 goal, float deflection, BotIntent& out) {
    const std::optional<Vec2> step = streets_.nextStep(hero, goal);
    steer(view, yawTowards(hero, step.value_or(goal)), deflection, out);
}

void BotDuel::steer(const BotView& view, float worldYaw, float deflection, BotIntent& out) {
    // The stick's up is the view's forward on the ground.
    const float rel = wrapAngle(worldYaw - view.viewYaw) * kDegToRad;
    out.move = Vec2(std::sin(rel), std::cos(rel)) * deflection;
}

}  // namespace hc
