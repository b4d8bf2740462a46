#pragma once
// The built-in player in the street duel: when the screen shows the
// "Duel Punch" button, it picks out the duel's fighters by their white
// suits (the chasing street enemies wear red), walks up to one until it
// stands within arm's reach, and presses "Duel Punch" on the duel's rhythm:
// at once when it arrives, then again as soon as a fighter that took a punch
// may take the next (2.15 s later), pressing anew when a press did not land.
// It tells a landed punch by the thud it hears; three beat a fighter.
// When the duel bar on the screen runs low, or the hero's own health does,
// it steps out of reach (which stops the bar) and keeps away from the
// fighters for the rest of the mission. It sees only the screen and what
// the camera shows, and acts only through taps and the movement stick.
#include <cstdint>
#include <map>
#include <optional>

#include "app/bot/BotBrain.h"
#include "app/bot/BotNavigator.h"
#include "app/bot/BotView.h"

namespace hc {

class BotDuel {
public:
    // Whether this screen holds a duel: the "Duel Punch" button is drawn.
    [[nodiscard]] static bool recognises(const BotView& view);

    // One look in play: what the hands do when the duel wants them (a fighter
    // to beat, or one too close to keep away from); nullopt leaves this look
    // to the rest of the bot.
    [[nodiscard]] std::optional<BotIntent> act(const BotView& view);

    // Whether the duel was left because the bar or the hero's health ran low.
    [[nodiscard]] bool givenUp() const { return givenUp_; }

    static constexpr float kReach = 1.5f;      // m: within this the two trade blows
    static constexpr float kCloseTo = 1.15f;   // m: how close the bot walks up to a fighter
    static constexpr double kHeldOff = 2.15;   // s: a punched fighter takes no other punch for this long
    static constexpr float kBarLow = 0.25f;    // fraction of the duel bar at which the bot leaves the duel
    static constexpr float kHealthLow = 0.3f;  // fraction of the hero's health at which it leaves too
    static constexpr int kPunchesToBeat = 3;
    // How a duel fighter is drawn (the DuelEnemy template); the look book knows it too.
    static constexpr Color kFighterColour{0.9f, 0.9f, 0.88f, 1};
    static constexpr float kFighterTolerance = 0.15f;

    // Whether a figure is a duel fighter by its look.
    [[nodiscard]] static bool looksLikeFighter(const SeenFigure& f);

private:
    struct Fighter {
        Vec2 place{0};
        double seen = -1;  // clock of the last sighting
        bool beaten = false;
        double beatenAt = 0;  // clock of the punch that beat it
        int landed = 0;       // punches landed since the bot last came into reach
    };

    void see(const BotView& view, Vec2 hero);
    [[nodiscard]] static bool standing(const Fighter& f) { return !f.beaten; }
    [[nodiscard]] std::optional<std::uint64_t> nearestFighter(Vec2 hero) const;
    [[nodiscard]] float barLeft(const BotView& view);
    [[nodiscard]] static float healthLeft(const BotView& view);
    void fight(const BotView& view, Vec2 hero, std::uint64_t id, BotIntent& out);
    bool keepAway(const BotView& view, Vec2 hero, BotIntent& out);
    void walkTo(const BotView& view, Vec2 hero, Vec2 goal, float deflection, BotIntent& out);
    static void steer(const BotView& view, float worldYaw, float deflection, BotIntent& out);

    std::map<std::uint64_t, Fighter> fighters_;
    BotNavigator streets_;
    float barFull_ = 0;                     // widest the duel bar was seen, px
    std::uint64_t target_ = 0;              // the fighter being fought
    bool inReach_ = false;                  // the bot stood within reach of it at the last look
    double pressedAt_ = -1;                 // clock of the last press
    double landedAt_ = -1e9;                // clock of the last press that landed
    std::optional<std::uint64_t> pending_;  // a press whose landing is still to be told
    bool givenUp_ = false;
};

}  // namespace hc
