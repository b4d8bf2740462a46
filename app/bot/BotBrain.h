#pragma once
// The built-in player's decisions: from what it sees (a BotView) to what its
// hands do next (taps and the movement stick). A small set of behaviours,
// tried in order: close an advert; resume a paused game; press play on the
// mission card; then, in play, fight the nearest enemy (laser from a clear
// line, strikes at close range), collect cash, and go where the radar shows
// enemies, look around or walk the streets to find more, keeping citizens
// and traffic out of the line of fire. With little left of the health bar it
// plays carefully: it takes off out of a crowd and glides clear of it (the
// enemies stand while he flies), and fights one at a time, with the beam
// from a distance where it can.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/BotNavigator.h"
#include "app/bot/BotView.h"

namespace hc {

// What the hands are to do after one look.
struct BotIntent {
    std::vector<Vec2> taps;    // screen points to tap, in order
    std::optional<Vec2> move;  // movement stick axes to hold; nullopt: let it go
    std::string doing;         // the behaviour that decided (for the story)
};

class BotBrain {
public:
    explicit BotBrain(std::uint32_t seed);

    // Decides from one view. Views come in order, one per look.
    [[nodiscard]] BotIntent think(const BotView& view);

    // Whether play has begun: the play button has been pressed, or the bot
    // was handed a game already in play.
    [[nodiscard]] bool playing() const { return played_; }

    // Handed a game in progress: from this view on, play counts as begun as
    // soon as the screen shows the controls of play and no mission card
    // (before that the opening and the card are gone through as usual).
    void joinMidway() { joining_ = true; }
    // One look before any behaviour decides (the vehicles, the duel and the
    // rescue ask whether play has begun).
    void notice(const BotView& view);

    // Whether an enemy has been seen in this scene: a fight is on, so a car
    // standing by is not the way to win.
    [[nodiscard]] bool enemiesSeen() const { return !hotspots_.empty(); }

    // Someone else steered the hero meanwhile: which way he faces is unknown again.
    void forgetFacing() {
        facingKnown_ = false;
        heldFor_ = 0;
        heldStick_.reset();
    }

    // How far a strike reaches and the laser is fired from, m.
    static constexpr float kStrikeRange = 2.0f;
    static constexpr float kLaserRange = 14.0f;
    // Below this much of the health bar it plays carefully.
    static constexpr float kCarefulHealth = 0.35f;

private:
    struct Sighting {
        Vec2 place{0};
        double seen = 0;  // clock of the last sighting
    };

    [[nodiscard]] BotIntent decide(const BotView& view);
    void remember(const BotView& view, Vec2 hero);
    void trackFacing(const BotView& view);
    [[nodiscard]] std::optional<std::uint64_t> nearestEnemy(Vec2 hero) const;
    [[nodiscard]] bool shrugsOff(std::uint64_t id) const;
    [[nodiscard]] bool lineOfFireClear(const BotView& view, Vec2 hero, float yaw, Vec2 target) const;
    // Whether the beam's line from `hero` along unit `dir` is all on the screen.
    [[nodiscard]] bool lineOnScreen(const BotView& view, Vec2 hero, Vec2 dir) const;
    void fight(const BotView& view, Vec2 hero, const Sighting& enemy, BotIntent& out);
    // The health bar's fill, and whether it has just been falling.
    void watchHealth(const BotView& view);
    // Careful play: out of a crowd by the air, and the glide clear of it;
    // false when nothing calls for it now.
    [[nodiscard]] bool breakAway(const BotView& view, Vec2 hero, BotIntent& out);
    [[nodiscard]] int enemiesWithin(Vec2 hero, float radius, double since) const;
    void walkTo(const BotView& view, Vec2 hero, Vec2 goal, float deflection, BotIntent& out);
    void search(const BotView& view, Vec2 hero, BotIntent& out);
    // The way to the nearest enemy the radar shows (a unit ground direction),
    // and how far out on the map it sits (0 the centre, 1 the rim); nullopt when none.
    [[nodiscard]] std::optional<Vec2> radarEnemy(const BotView& view, float& out) const;
    void steer(const BotView& view, float worldYaw, float deflection, BotIntent& out);
    [[nodiscard]] bool stuck(const BotView& view, Vec2 hero);
    [[nodiscard]] float random01();

    std::uint64_t rng_;
    bool played_ = false;
    bool joining_ = false;  // handed a game in progress (joinMidway)
    double joinedAt_ = -1;  // clock of the first look after joinMidway
    double playPressedAt_ = -1;
    double cardSeenAt_ = -1, cardChangedAt_ = -1;
    std::string cardTexts_;
    double lastThink_ = 0;
    double lastStrike_ = -10, lastLaser_ = -10;
    std::size_t strikeTurn_ = 0;
    std::map<std::uint64_t, Sighting> enemies_;
    std::uint64_t targetId_ = 0;            // the enemy being fought
    std::map<std::uint64_t, int> lasered_;  // beams fired at each enemy
    // Getting no nearer an enemy for long (a wall or a corner between): left
    // alone for a while (clock until which it is passed over).
    std::map<std::uint64_t, double> unreachable_;
    // And where it stood then: a figure seen there again (under a new
    // sighting) is the same one out of reach.
    std::vector<std::pair<Vec2, double>> unreachableAt_;
    std::uint64_t approachId_ = 0;
    float approachBest_ = 0;
    double approachSince_ = 0;
    std::uint64_t engagedId_ = 0;  // the enemy fought without a pause since engagedSince_
    double engagedSince_ = 0, lastFought_ = -10;
    static constexpr double kNoApproach = 8;       // s of getting no nearer
    static constexpr double kEngagedTooLong = 20;  // s of fighting one enemy that does not fall
    static constexpr double kUnreachableFor = 15;  // s it is then passed over
    static constexpr int kBeamsBeforeGivingUp = 4;
    std::vector<Vec2> hotspots_;  // where enemies were first seen (they come from there)
    std::map<std::uint64_t, Vec2> cash_;
    std::map<std::uint64_t, double> cashTried_;  // when he first went for each pick-up
    struct Bystander {
        Vec2 place{0};
        double seen = 0;
        float size = 0;       // half its width, m
        float pace = 0;       // m/s it may have moved since
        Vec2 velocity{0};     // m/s, from its last two sightings
        bool moving = false;  // velocity is known
    };
    std::map<std::uint64_t, Bystander> bystanders_;  // citizens and cars seen lately
    BotNavigator streets_;
    // The hero's facing as the bot believes it: the stick turns him.
    float facing_ = 0;
    bool facingKnown_ = false;
    double heldFor_ = 0;
    std::optional<Vec2> heldStick_;
    // Searching: turning in place, then walking a chosen way.
    double lastEnemySeen_ = -1e9;
    double searchSince_ = -1;
    float wanderYaw_ = 0;
    double wanderUntil_ = -1;
    std::optional<Vec2> wanderGoal_;
    std::optional<Vec2> radarGoal_;  // a stretch of the way the radar points
    double radarUntil_ = -1;
    // The last route planned (walkTo).
    bool routeAt_ = false;
    Vec2 routeGoal_{0}, routeFrom_{0};
    double routeClock_ = 0;
    std::optional<Vec2> routeStep_;
    // Careful play.
    float health_ = 1;        // the health bar's fill at the last look
    double hurtAt_ = -10;     // clock of the last look that saw it fall
    double tookOffAt_ = -10;  // clock of the last take-off tap
    bool gliding_ = false;    // in the air after a take-off of its own
    std::optional<Vec2> glideGoal_;
    Vec2 tookOffFrom_{0};             // where the last take-off was
    Vec2 glideCheckAt_{0};            // where the glide stood at the last check
    double glideCheckClock_ = 0;      // and when
    double groundedUntil_ = -10;      // a glide that carried him nowhere: no take-off before this clock
    std::optional<double> timeLeft_;  // s, as the mission timer shows it
    // Stuck detection.
    Vec2 progressAt_{0};
    double progressClock_ = 0;
};

}  // namespace hc
