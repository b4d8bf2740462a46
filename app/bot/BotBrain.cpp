#include "app/bot/BotBrain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace hc {

namespace {

Vec2 ground(const Vec3& p) { return {p.x, p.z}; }

// The world yaw (degrees; 0 along +Z, 90 along +X) of the way from `a` to `b`.
float yawTowards(Vec2 a, Vec2 b) { return std::atan2(b.x - a.x, b.y - a.y) * kRadToDeg; }

Vec2 direction(float yaw) { return {std::sin(yaw * kDegToRad), std::cos(yaw * kDegToRad)}; }

// Distance from `p` to the ray from `origin` along unit `dir`, and how far along it lies.
float offRay(Vec2 origin, Vec2 dir, Vec2 p, float& along) {
    const Vec2 d = p - origin;
    along = glm::dot(d, dir);
    return std::fabs(d.x * dir.y - d.y * dir.x);
}

constexpr float kTurnRate = 300.0f;    // degrees/s the bot believes the hero turns at (he turns faster)
constexpr double kEnemyMemory = 6.0;   // seconds a figure out of view is still believed where it was
constexpr double kStrikeEvery = 0.4;   // s between strike presses
constexpr double kLaserEvery = 1.1;    // s: the beam lasts a second
constexpr double kBeamHold = 1.05;     // s the hero is held still after a laser press
constexpr double kBeamSeconds = 1.1;   // s of beam a bystander's way is followed for
constexpr int kBeamSteps = 11;         // points of that way checked
constexpr float kPersonReach = 1.0f;   // m: a person this near a point of the beam's line shows with it
constexpr float kLineStep = 2.0f;      // m between the points of the line that have to be on the screen
constexpr float kFireCorridor = 1.8f;  // m either side of the beam kept free of people
constexpr float kBeamLength = 50.0f;
constexpr double kBystanderMemory = 6.0;         // s a citizen out of view is still kept out of the beam
constexpr double kCarMemory = 4.0;               // s for a car, which is soon far from where it was
constexpr float kWalkingPace = 1.5f;             // m/s a citizen may have walked meanwhile
constexpr float kDrivingPace = 6.0f;             // m/s a car may have driven
constexpr const char* kRadarEnemy = "enemydot";  // an enemy's dot on the radar
constexpr float kCloseReach = 1.5f;              // m within which a blow surely lands
constexpr double kCashPatience = 8.0;            // s he goes for one pick-up before leaving it
constexpr float kCrowdReach = 3.0f;              // m: enemies this near are about to strike
constexpr float kGlideReach = 18.0f;             // m a glide from a take-off carries him, about
constexpr double kTakeOffTakes = 0.5;            // s a take-off tap has to show the flight buttons
constexpr double kHurtLately = 0.4;              // s the bar counts as falling after it last fell
constexpr double kGlideTime = 60.0;              // s of the mission left below which he does not take off

// The take-off button (its label is the one word).
const SeenElement* takeOffButton(const BotView& view) {
    for (const SeenElement& e : view.elements)
        if (e.button && e.pressable && lowerCase(e.label) == "fly" && view.reachable(e)) return &e;
    return nullptr;
}

}  // namespace

BotBrain::BotBrain(std::uint32_t seed)
    : rng_(0x9e3779b97f4a7c15ull ^ (static_cast<std::uint64_t>(seed) * 0xbf58476d1ce4e5b9ull)) {
    if (rng_ == 0) rng_ = 1;
}

float BotBrain::random01() {
    // xorshift64*: the bot's own dice, so the game's random stream is untouched.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t r = rng_ * 2685821657736338717ull;
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

void BotBrain::notice(const BotView& view) {
    if (joining_ && joinedAt_ < 0) {
        // The hero may be firing the beam he was given: still until it is surely over.
        joinedAt_ = view.clock;
        lastLaser_ = view.clock;
    }
    if (!joining_ || played_) return;
    if (view.advertShowing || view.exitDialog || view.pressable({"play"})) return;
    // The pause button and the sticks are on screen only once play has begun.
    if (view.pressable({"pause"}) || view.element("Move_Turn_Joystick") || view.element("MoveJoystick")) {
        played_ = true;
        joining_ = false;
    }
}

BotIntent BotBrain::think(const BotView& view) {
    trackFacing(view);
    lastThink_ = view.clock;
    BotIntent out = decide(view);
    if (!out.move) {
        heldStick_.reset();
        heldFor_ = 0;
    }
    return out;
}

BotIntent BotBrain::decide(const BotView& view) {
    BotIntent out;

    if (view.advertShowing) {
        out.doing = "close the advert";
        out.taps.push_back(view.screenSize * 0.5f);
        return out;
    }
    if (view.exitDialog) {
        out.doing = "wait";
        return out;
    }
    // An outcome panel (its buttons lead away from the mission): nothing more to do.
    if (view.pressable({"next", "restart", "main menu"}) && !view.pressable({"resume"})) {
        out.doing = "mission over";
        return out;
    }
    if (const SeenElement* resume = view.pressable({"resume"})) {
        out.doing = "resume";
        out.taps.push_back(resume->box.centre());
        return out;
    }
    if (const SeenElement* play = view.pressable({"play"})) {
        // Read the card first: wait until its texts stop changing (the brief is
        // typed a letter at a time), but not for ever.
        std::string texts;
        for (const SeenElement& e : view.elements) texts += e.label + "\n";
        if (cardSeenAt_ < 0) cardSeenAt_ = view.clock;
        if (texts != cardTexts_) {
            cardTexts_ = texts;
            cardChangedAt_ = view.clock;
        }
        const bool read = view.clock - cardChangedAt_ >= 0.6 || view.clock - cardSeenAt_ >= 15.0;
        // Pressing play twice does nothing twice; a press that did not take is repeated.
        if (read && (playPressedAt_ < 0 || view.clock - playPressedAt_ > 0.5)) {
            out.doing = "press play";
            out.taps.push_back(play->box.centre());
            playPressedAt_ = view.clock;
            played_ = true;
        }
        return out;
    }
    if (!played_) {
        out.doing = "watch the opening";
        return out;
    }

    const SeenFigure* heroFigure = view.hero();
    if (!heroFigure) {
        out.doing = "look for the hero";
        // A corner between the camera and him: a few steps one way, then another, bring him out.
        steer(view, view.viewYaw + 90.0f * std::floor(static_cast<float>(view.clock) / 1.5f), 0.8f, out);
        return out;
    }
    const Vec2 hero = ground(heroFigure->place);
    remember(view, hero);
    watchHealth(view);
    if (breakAway(view, hero, out)) return out;
    // While the beam is on the hero stands still and strikes nothing: a step, a
    // turn or a strike turning him to an enemy would sweep the beam sideways.
    if (view.clock - lastLaser_ < kBeamHold) {
        out.doing = "hold the beam";
        return out;
    }

    // Cash close by: picked up on the way when no enemy is near.
    std::optional<Vec2> cash;
    std::uint64_t cashId = 0;
    float best = 20.0f;
    for (const auto& [id, place] : cash_) {
        const float d = glm::distance(place, hero);
        const auto tried = cashTried_.find(id);
        // A note he has gone for this long is out of his reach (a car parked on it, a wall between).
        if (tried != cashTried_.end() && view.clock - tried->second > kCashPatience) continue;
        if (d < best) {
            best = d;
            cash = place;
            cashId = id;
        }
    }
    if (cash) cashTried_.try_emplace(cashId, view.clock);
    const auto target = nearestEnemy(hero);
    const float enemyDistance = target ? glm::distance(enemies_.at(*target).place, hero) : 1e9f;
    if (target) {
        lastEnemySeen_ = view.clock;
        searchSince_ = -1;
    }
    if (cash && best < 8.0f && enemyDistance > 12.0f) {
        out.doing = "collect cash";
        walkTo(view, hero, *cash, 1.0f, out);
        return out;
    }
    if (target) {
        targetId_ = *target;
        fight(view, hero, enemies_.at(*target), out);
        return out;
    }
    if (cash) {
        out.doing = "collect cash";
        walkTo(view, hero, *cash, 1.0f, out);
        return out;
    }
    search(view, hero, out);
    return out;
}

void BotBrain::watchHealth(const BotView& view) {
    // The mission timer reads "seconds left:seconds allowed".
    for (const SeenElement& e : view.elements) {
        const std::size_t colon = e.label.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 >= e.label.size()) continue;
        if (e.label.find_first_not_of("0123456789:-") != std::string::npos) continue;
        timeLeft_ = std::atof(e.label.substr(0, colon).c_str());
        break;
    }
    for (const SeenElement& e : view.elements) {
        if (!e.hasImage || lowerCase(e.path).find("health") == std::string::npos) continue;
        if (e.fill < health_ - 1e-5f) hurtAt_ = view.clock;
        health_ = e.fill;
        return;
    }
}

int BotBrain::enemiesWithin(Vec2 hero, float radius, double since) const {
    int n = 0;
    for (const auto& [id, s] : enemies_)
        if (s.seen >= since && glm::distance(s.place, hero) <= radius && !shrugsOff(id)) ++n;
    return n;
}

bool BotBrain::breakAway(const BotView& view, Vec2 hero, BotIntent& out) {
    // In the air the flight's strike is offered instead of the take-off.
    const SeenElement* takeOff = takeOffButton(view);
    const bool flying = !takeOff && view.button("strike");
    if (gliding_) {
        if (flying) {
            // Enemies stand while he flies: on to open ground away from them.
            out.doing = "glide clear";
            if (glideGoal_) {
                const float way = yawTowards(hero, *glideGoal_);
                if (glm::distance(hero, *glideGoal_) < 2.0f) {
                    // Still up at the goal (on something that is not the street): on the same way a little.
                    glideGoal_ = *glideGoal_ + direction(way) * 6.0f;
                } else if (view.clock - glideCheckClock_ > 0.5) {
                    // Held up on the way (a wall, the edge of the district): another way.
                    if (glm::distance(hero, glideCheckAt_) < 0.5f)
                        glideGoal_ = hero + direction(way + 120.0f) * kGlideReach;
                    glideCheckAt_ = hero;
                    glideCheckClock_ = view.clock;
                }
                steer(view, yawTowards(hero, *glideGoal_), 1.0f, out);
            }
            return true;
        }
        if (view.clock - tookOffAt_ < kTakeOffTakes) {
            out.doing = "take off";
            return true;
        }
        gliding_ = false;  // landed (or the tap did not take)
        glideGoal_.reset();
        // Down where he went up: the air is no way out here for a while.
        if (glm::distance(hero, tookOffFrom_) < 6.0f) groundedUntil_ = view.clock + 10.0;
    }
    if (health_ >= kCarefulHealth || !takeOff || flying || view.clock < groundedUntil_) return false;
    // A glide and the walk back cost seconds a short time left cannot spare.
    if (timeLeft_ && *timeLeft_ < kGlideTime) return false;
    // Hurt by more than one at a time: one alone is fought off where he stands.
    const bool hurting = view.clock - hurtAt_ < kHurtLately;
    if (!hurting || enemiesWithin(hero, kCrowdReach, view.clock - 0.5) < 2) return false;
    // Away from where the enemies stand, along a way no building blocks.
    Vec2 crowd(0);
    int counted = 0;
    for (const auto& [id, s] : enemies_)
        if (view.clock - s.seen < 3.0 && glm::distance(s.place, hero) < 12.0f) {
            crowd += s.place;
            ++counted;
        }
    const Vec2 centre = counted ? crowd / static_cast<float>(counted) : hero;
    const Vec2 away = glm::length(hero - centre) > 0.1f ? glm::normalize(hero - centre) : direction(facing_ + 180.0f);
    float bestScore = -std::numeric_limits<float>::infinity();
    for (int k = 0; k < 16; ++k) {
        const Vec2 dir = direction(22.5f * static_cast<float>(k));
        const Vec2 goal = hero + dir * kGlideReach;
        float score = glm::dot(dir, away);
        if (!streets_.clear(hero, goal, 1.0f)) score -= 2.0f;
        // Not down among other enemies, nor on top of anyone.
        for (const auto& [id, s] : enemies_)
            if (glm::distance(s.place, goal) < 8.0f) score -= 0.5f;
        for (const SeenFigure& f : view.figures)
            if (f.kind != FigureKind::Building && f.kind != FigureKind::Hero &&
                glm::distance(ground(f.place), goal) < 4.0f)
                score -= 0.5f;
        if (score > bestScore) {
            bestScore = score;
            glideGoal_ = goal;
        }
    }
    out.doing = "take off";
    out.taps.push_back(takeOff->box.centre());
    tookOffAt_ = view.clock;
    tookOffFrom_ = hero;
    glideCheckAt_ = hero;
    glideCheckClock_ = view.clock;
    gliding_ = true;
    return true;
}

void BotBrain::trackFacing(const BotView& view) {
    const double dt = std::clamp(view.clock - lastThink_, 0.0, 0.25);
    if (!heldStick_ || glm::length(*heldStick_) < 1e-4f) return;
    const float wanted = view.viewYaw + std::atan2(heldStick_->x, heldStick_->y) * kRadToDeg;
    if (!facingKnown_) {
        // Where he faced before the stick was first held is unknown; after half
        // a second of holding he faces the stick's way.
        facing_ = wanted;
        heldFor_ += dt;
        facingKnown_ = heldFor_ >= 0.6;
        return;
    }
    const float diff = wrapAngle(wanted - facing_);
    const float step = kTurnRate * static_cast<float>(dt);
    facing_ = std::fabs(diff) <= step ? wanted : facing_ + (diff > 0 ? step : -step);
}

void BotBrain::remember(const BotView& view, Vec2 hero) {
    for (const SeenFigure& f : view.figures) {
        switch (f.kind) {
            case FigureKind::Enemy: {
                const bool fresh = enemies_.count(f.id) == 0;
                enemies_[f.id] = {ground(f.place), view.clock};
                if (fresh) {
                    bool near = false;
                    for (const Vec2& h : hotspots_) near = near || glm::distance(h, ground(f.place)) < 8.0f;
                    if (!near) hotspots_.push_back(ground(f.place));
                }
                break;
            }
            case FigureKind::Cash: cash_[f.id] = ground(f.place); break;
            case FigureKind::Citizen:
            case FigureKind::Traffic:
            case FigureKind::Car: {
                Bystander b{ground(f.place), view.clock, 0.5f * std::max(f.extent.x, f.extent.z),
                            f.kind == FigureKind::Citizen ? kWalkingPace : kDrivingPace};
                // Its way and speed from the last sighting, when that was a moment ago.
                if (const auto it = bystanders_.find(f.id); it != bystanders_.end()) {
                    const double dt = view.clock - it->second.seen;
                    if (dt > 1e-3 && dt < 0.5) {
                        b.velocity = (b.place - it->second.place) / static_cast<float>(dt);
                        b.moving = true;
                    } else if (dt <= 1e-3) {
                        b.velocity = it->second.velocity;
                        b.moving = it->second.moving;
                    }
                }
                bystanders_[f.id] = b;
                break;
            }
            case FigureKind::Building:
                streets_.building(f.id, {ground(f.place), Vec2(f.extent.x, f.extent.z) * 0.5f, f.yaw});
                break;
            default: break;
        }
    }
    // Forget what is no longer there: out of memory's reach, or in plain view but not seen.
    auto seen = [&](std::uint64_t id) {
        for (const SeenFigure& f : view.figures)
            if (f.id == id) return true;
        return false;
    };
    for (auto it = enemies_.begin(); it != enemies_.end();) {
        const bool old = view.clock - it->second.seen > kEnemyMemory;
        const bool gone = it->second.seen < view.clock && glm::distance(it->second.place, hero) < 3.0f;
        it = (old || gone) ? enemies_.erase(it) : std::next(it);
    }
    for (auto it = bystanders_.begin(); it != bystanders_.end();) {
        const double memory = it->second.pace > kWalkingPace ? kCarMemory : kBystanderMemory;
        it = view.clock - it->second.seen > memory ? bystanders_.erase(it) : std::next(it);
    }
    for (auto it = cash_.begin(); it != cash_.end();) {
        const bool taken = !seen(it->first) && glm::distance(it->second, hero) < 6.0f;
        it = taken ? cash_.erase(it) : std::next(it);
    }
}

std::optional<std::uint64_t> BotBrain::nearestEnemy(Vec2 hero) const {
    std::optional<std::uint64_t> best;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const auto& [id, s] : enemies_) {
        if (shrugsOff(id)) continue;
        if (const auto u = unreachable_.find(id); u != unreachable_.end() && u->second > lastThink_) continue;
        const Vec2 place = s.place;  // a structured binding cannot be captured by every compiler we build with
        const bool passedOver = std::any_of(unreachableAt_.begin(), unreachableAt_.end(), [&](const auto& u) {
            return u.second > lastThink_ && glm::distance(u.first, place) < 3.0f;
        });
        if (passedOver) continue;
        // Fresh sightings first; an enemy remembered from seconds ago counts as farther.
        const float score = glm::distance(s.place, hero) + static_cast<float>(lastThink_ - s.seen) * 4.0f;
        if (score < bestScore) {
            bestScore = score;
            best = id;
        }
    }
    return best;
}

bool BotBrain::shrugsOff(std::uint64_t id) const {
    // A figure still standing after several full beams is not one the laser
    // or the fists can hurt (a player learns to leave it alone).
    const auto it = lasered_.find(id);
    return it != lasered_.end() && it->second >= kBeamsBeforeGivingUp;
}

bool BotBrain::lineOfFireClear(const BotView& view, Vec2 hero, float yaw, Vec2 target) const {
    if (!streets_.clear(hero, target, 0.1f)) return false;  // a wall between: the beam would stop there
    const Vec2 dir = direction(yaw);
    if (!lineOnScreen(view, hero, dir)) return false;
    // Everyone seen lately, where they may have walked to since and may walk to
    // while the beam is on: along their way when it is known, else anywhere
    // within their pace.
    for (const auto& [id, b] : bystanders_) {
        const float age = static_cast<float>(view.clock - b.seen);
        for (int step = 0; step <= kBeamSteps; ++step) {
            const float t = static_cast<float>(kBeamSeconds) * static_cast<float>(step) / kBeamSteps;
            const Vec2 place = b.moving ? b.place + b.velocity * (age + t) : b.place;
            const float doubt = b.moving ? 0.25f * b.pace * (age + t) : b.pace * (age + t);
            float along = 0;
            const float side = offRay(hero, dir, place, along);
            const float reach = kFireCorridor + b.size + doubt;
            if (along > -0.5f - reach && along < kBeamLength + reach && side < reach) return false;
        }
    }
    return true;
}

bool BotBrain::lineOnScreen(const BotView& view, Vec2 hero, Vec2 dir) const {
    // Whoever stands off the screen is not known to be elsewhere: the beam goes
    // only where the whole of its way, out to where a wall stops it, is shown,
    // with room for a person on either side of it.
    const Vec2 eye = ground(view.eye);
    for (float along = kLineStep; along <= kBeamLength; along += kLineStep) {
        const Vec2 p = hero + dir * along;
        if (!streets_.clear(hero, p, 0.1f)) return true;
        const float off = std::fabs(wrapAngle(yawTowards(eye, p) - view.viewYaw));
        const float room = std::atan2(kPersonReach, std::max(glm::distance(eye, p), 3.0f)) * kRadToDeg;
        if (off + room > view.halfWidthAngle) return false;
    }
    return true;
}

void BotBrain::fight(const BotView& view, Vec2 hero, const Sighting& enemy, BotIntent& out) {
    const float d = glm::distance(hero, enemy.place);
    // Out of reach and getting no nearer while no beam is fired: something stands between.
    if (targetId_ != approachId_ || d < approachBest_ - 0.5f || d <= kStrikeRange || view.clock - lastLaser_ < 3) {
        if (targetId_ != approachId_ || d < approachBest_) approachBest_ = d;
        approachId_ = targetId_;
        approachSince_ = view.clock;
    } else if (view.clock - approachSince_ > kNoApproach) {
        unreachable_[targetId_] = view.clock + kUnreachableFor;
        std::erase_if(unreachableAt_, [&](const auto& u) { return u.second <= view.clock; });
        unreachableAt_.emplace_back(enemy.place, view.clock + kUnreachableFor);
        approachId_ = 0;
    }
    // One that does not fall however long it is fought (the blows do not reach it): another first.
    if (targetId_ != engagedId_ || view.clock - lastFought_ > 1.0) {
        engagedId_ = targetId_;
        engagedSince_ = view.clock;
    }
    lastFought_ = view.clock;
    if (view.clock - engagedSince_ > kEngagedTooLong) {
        unreachable_[targetId_] = view.clock + kUnreachableFor;
        engagedId_ = 0;
    }
    const float wanted = yawTowards(hero, enemy.place);
    const bool inView = enemy.seen >= view.clock;

    // A car standing between (traffic waits while he touches it): round it,
    // on the side away from its middle, rather than strike at its roof.
    if (d <= kStrikeRange + 3.0f) {
        const Vec2 dir = direction(wanted);
        for (const auto& [id, b] : bystanders_) {
            if (b.pace <= kWalkingPace || view.clock - b.seen > 0.5) continue;  // cars seen just now
            float along = 0;
            const float side = offRay(hero, dir, b.place, along);
            if (along <= 0 || along >= d || side > b.size + 0.3f) continue;
            const Vec2 across(dir.y, -dir.x);
            const float away = glm::dot(b.place - hero, across) > 0 ? -1.0f : 1.0f;
            out.doing = "round the car";
            walkTo(view, hero, hero + across * (away * (b.size + 2.5f)) + dir * 1.0f, 1.0f, out);
            return;
        }
    }

    // With little health the beam comes first, even at close range: it
    // fells an enemy in a moment, where blows take seconds in his reach.
    const bool beamFirst = health_ < kCarefulHealth && inView && view.clock - lastLaser_ >= kLaserEvery &&
                           view.pressable({"laser", "eye"}) && lineOfFireClear(view, hero, wanted, enemy.place);
    if (d <= kStrikeRange && !beamFirst) {
        out.doing = "strike";
        // Face the enemy without pushing into him; one standing at the edge of
        // reach is closed on, or the blows fall short.
        steer(view, wanted, d > kCloseReach ? 0.3f : 0.05f, out);
        if (view.clock - lastStrike_ >= kStrikeEvery) {
            static constexpr const char* kStrikes[][2] = {
                {"punch 2", "punch2"}, {"kick", "kick"}, {"kick 2", "kick2"}, {"punch", "punch"}};
            for (std::size_t tries = 0; tries < 4; ++tries) {
                const auto& words = kStrikes[(strikeTurn_ + tries) % 4];
                // The duel's own punch button is the duel behaviour's, not a street strike.
                if (const SeenElement* b = view.pressable({words[0], words[1]}, "duel")) {
                    out.taps.push_back(b->box.centre());
                    strikeTurn_ = (strikeTurn_ + tries + 1) % 4;
                    lastStrike_ = view.clock;
                    // A strike turns him to the enemy in reach: where he faces is
                    // known again only after the stick has held him a moment.
                    facingKnown_ = false;
                    heldFor_ = 0;
                    break;
                }
            }
        }
    }
    if (d <= kLaserRange && inView) {
        const float aimError = std::fabs(wrapAngle(facing_ - wanted));
        const float tolerance = std::max(1.0f, std::atan2(0.3f, std::max(d, 0.5f)) * kRadToDeg);
        if (d > kStrikeRange || beamFirst) {
            out.doing = "aim";
            steer(view, wanted, d > 6.0f ? 0.12f : 0.04f, out);
        }
        if (facingKnown_ && aimError <= tolerance && view.clock - lastLaser_ >= kLaserEvery &&
            lineOfFireClear(view, hero, wanted, enemy.place)) {
            if (const SeenElement* laser = view.pressable({"laser", "eye"})) {
                out.doing = "laser";
                out.taps.push_back(laser->box.centre());
                lastLaser_ = view.clock;
                ++lasered_[targetId_];
            }
        }
        if (d > kStrikeRange && !lineOfFireClear(view, hero, wanted, enemy.place)) {
            // With little health he does not walk into a group: facing it, he
            // lets it come on until the beam has a clear line.
            if (health_ < kCarefulHealth && enemiesWithin(enemy.place, 6.0f, view.clock - 1.0) >= 2) {
                // A few steps to one side may clear the line (people in the way).
                const Vec2 across(std::cos(wanted * kDegToRad), -std::sin(wanted * kDegToRad));
                for (const float side : {3.0f, -3.0f}) {
                    const Vec2 spot = hero + across * side;
                    if (streets_.free(spot, BotNavigator::kMargin) &&
                        lineOfFireClear(view, spot, yawTowards(spot, enemy.place), enemy.place)) {
                        out.doing = "step aside";
                        walkTo(view, hero, spot, 1.0f, out);
                        return;
                    }
                }
                out.doing = "let them come";
                steer(view, wanted, 0.04f, out);
                return;
            }
            // People in the way: close in for strikes instead of shooting.
            out.doing = "close in";
            walkTo(view, hero, enemy.place, 1.0f, out);
        }
        return;
    }
    if (d > kStrikeRange) {
        out.doing = "chase";
        walkTo(view, hero, enemy.place, 1.0f, out);
    }
}

void BotBrain::walkTo(const BotView& view, Vec2 hero, Vec2 goal, float deflection, BotIntent& out) {
    if (stuck(view, hero)) {
        streets_.blocked(hero + direction(facing_) * 1.0f);
        wanderGoal_.reset();
    }
    // A route round the blocks is planned again only when the walk has moved on.
    if (!routeAt_ || glm::distance(routeGoal_, goal) > 1.0f || glm::distance(routeFrom_, hero) > 0.7f ||
        view.clock - routeClock_ > 0.4) {
        routeStep_ = streets_.nextStep(hero, goal);
        if (!routeStep_) {
            // Walled in by spots guessed blocked (where he faced was not known
            // for sure): forget them and look again; else straight on.
            streets_.forgetBlocked();
            routeStep_ = streets_.nextStep(hero, goal);
            if (!routeStep_) routeStep_ = goal;
        }
        routeAt_ = true;
        routeGoal_ = goal;
        routeFrom_ = hero;
        routeClock_ = view.clock;
    }
    if (!routeStep_) {
        // Hemmed in by spots where he was held up: people and fighters who stood
        // there may have gone, so try those ways again.
        streets_.unblock(hero, 4.0f);
        routeStep_ = streets_.nextStep(hero, goal);
    }
    const std::optional<Vec2> step = routeStep_;
    if (!step) {
        out.move.reset();
        return;
    }
    float yaw = yawTowards(hero, *step);
    // Give way to people and cars close ahead.
    for (const SeenFigure& f : view.figures) {
        if (f.kind != FigureKind::Citizen && f.kind != FigureKind::Traffic) continue;
        float along = 0;
        const float side = offRay(hero, direction(yaw), ground(f.place), along);
        const float room = f.kind == FigureKind::Traffic ? 2.5f : 1.0f;
        if (along > 0 && along < 4.0f && side < room) {
            yaw += (wrapAngle(yawTowards(hero, ground(f.place)) - yaw) > 0) ? -45.0f : 45.0f;
            break;
        }
    }
    steer(view, yaw, deflection, out);
}

void BotBrain::steer(const BotView& view, float worldYaw, float deflection, BotIntent& out) {
    // The stick's up is the view's forward on the ground.
    const float rel = wrapAngle(worldYaw - view.viewYaw) * kDegToRad;
    const Vec2 axes = Vec2(std::sin(rel), std::cos(rel)) * deflection;
    out.move = axes;
    heldStick_ = axes;
}

bool BotBrain::stuck(const BotView& view, Vec2 hero) {
    if (glm::distance(hero, progressAt_) > 0.6f) {
        progressAt_ = hero;
        progressClock_ = view.clock;
        return false;
    }
    if (view.clock - progressClock_ > 1.5 && heldStick_ && glm::length(*heldStick_) > 0.5f) {
        progressClock_ = view.clock;
        return true;
    }
    return false;
}

std::optional<Vec2> BotBrain::radarEnemy(const BotView& view, float& out) const {
    const SeenElement* map = view.element("InnerMap");
    if (!map || !map->hasImage) return std::nullopt;
    const Vec2 centre = map->box.centre();
    const float rim = 0.5f * std::min(map->box.size().x, map->box.size().y);
    if (rim < 1) return std::nullopt;
    // The map's top is north (+Z) and its right east (+X), unless the map is turned.
    const SeenElement* canvas = view.element("MapCanvas");
    const float turn = (canvas ? -canvas->rotation : 0.0f) * kDegToRad;
    std::optional<Vec2> best;
    float bestAt = 2;
    for (const SeenElement& e : view.elements) {
        if (!e.hasImage || e.sprite != kRadarEnemy || e.color.a <= 0.01f) continue;
        const Vec2 d = e.box.centre() - centre;
        const float at = glm::length(d) / rim;
        if (at < 1e-3f || at >= bestAt) continue;
        const Vec2 north(d.x * std::cos(turn) - d.y * std::sin(turn), d.x * std::sin(turn) + d.y * std::cos(turn));
        bestAt = at;
        best = glm::normalize(north);
    }
    out = bestAt;
    return best;
}

void BotBrain::search(const BotView& view, Vec2 hero, BotIntent& out) {
    if (searchSince_ < 0) searchSince_ = view.clock;
    const double searching = view.clock - searchSince_;
    // The radar shows an enemy the street does not: go that way, a stretch at
    // a time, and look again.
    float at = 0;
    if (const auto way = radarEnemy(view, at)) {
        if (!radarGoal_ || view.clock > radarUntil_ || glm::distance(*radarGoal_, hero) < 3.0f) {
            // A street point that way: beside the block when the way leads into one.
            radarGoal_ = streets_.nearestFree(hero + *way * (10.0f + 15.0f * std::min(at, 1.0f)), BotNavigator::kMargin,
                                              15.0f);
            radarUntil_ = view.clock + 3.0;
        }
        if (radarGoal_) {
            out.doing = "follow the radar";
            walkTo(view, hero, *radarGoal_, 1.0f, out);
            return;
        }
    }
    radarGoal_.reset();
    // First turn round on the spot: the view sweeps with the hero.
    if (searching < 3.5) {
        out.doing = "look around";
        steer(view, view.viewYaw + 100.0f, 0.1f, out);
        return;
    }
    // Then go where enemies came from, nearest first; else walk the streets.
    if (!wanderGoal_ || view.clock > wanderUntil_ || glm::distance(*wanderGoal_, hero) < 3.0f) {
        std::optional<Vec2> spot;
        float best = std::numeric_limits<float>::infinity();
        for (const Vec2& h : hotspots_) {
            const float d = glm::distance(h, hero);
            if (d > 6.0f && d < best) {
                best = d;
                spot = h;
            }
        }
        if (spot && random01() < 0.7f) {
            wanderGoal_ = spot;
        } else {
            for (int tries = 0; tries < 12; ++tries) {
                wanderYaw_ = random01() * 360.0f;
                const Vec2 goal = hero + direction(wanderYaw_) * (12.0f + random01() * 18.0f);
                if (streets_.free(goal, BotNavigator::kMargin)) {
                    wanderGoal_ = goal;
                    break;
                }
            }
        }
        wanderUntil_ = view.clock + 10.0;
        if (!wanderGoal_) wanderGoal_ = hero + direction(view.viewYaw) * 10.0f;
    }
    out.doing = "search";
    walkTo(view, hero, *wanderGoal_, 1.0f, out);
    // Every so often look round again.
    if (searching > 14.0) searchSince_ = view.clock;
}

}  // namespace hc
