#pragma once
// The built-in player in the tank: when the screen offers the tank ("Drive
// Tank" beside the parked tank, after the mission has begun) it gets in, turns
// the tank on its stick until the nearest enemy in view sits on the gun's
// line, and fires; it keeps citizens out of the beam, turns round to look for
// more, and gets out with the leave button after a while so the fight goes on
// on foot. It sees only the screen and what the camera shows (the tank by its
// olive hull), and acts only through taps and the tank stick.
#include <cstdint>
#include <optional>
#include <string>

#include "app/bot/BotBrain.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotView.h"

namespace hc {

class World;

class BotTank {
public:
    static inline const std::string kTankStick = "Tank_Joystick";
    static constexpr int kBeamsBeforeLeaving = 8;       // beams fired before getting out
    static constexpr double kSearchBeforeLeaving = 12;  // s of turning round with no enemy in view
    static constexpr double kLongestStay = 60;          // s in the tank at most

    // Whether the screen offers the tank: its get-in button can be pressed, or its stick is shown.
    [[nodiscard]] static bool recognises(const BotView& view);

    // Whether this behaviour still has the hands (false once it has got out).
    [[nodiscard]] bool active() const { return phase_ != Phase::Out; }

    // One look, one act: holds or lets go of the tank stick through `hands`
    // and returns the taps to make.
    [[nodiscard]] BotIntent act(World& world, BotHands& hands, const BotView& view);

    // Beams fired so far (for the story and the tests).
    [[nodiscard]] int beams() const { return beams_; }

private:
    enum class Phase { Boarding, Driving, Leaving, Out };

    [[nodiscard]] const SeenFigure* hull(const BotView& view) const;
    [[nodiscard]] bool beamClear(const BotView& view, const SeenFigure& tank, const SeenFigure& enemy) const;
    void leave(World& world, BotHands& hands, const BotView& view, BotIntent& out);

    Phase phase_ = Phase::Boarding;
    double boardedAt_ = -1;
    double lastTap_ = -10;
    double lastBeam_ = -10;
    double lastEnemySeen_ = -1;
    double leavingSince_ = -1;              // the leave button has not been on offer since then
    static constexpr double kNoWayOut = 3;  // s without a leave button before fighting on from the tank
    int beams_ = 0;
};

}  // namespace hc
