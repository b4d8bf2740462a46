#pragma once
// The built-in player on the climbable houses: off a roof by the way down a
// player can see (the ladder's head, or the green strip at the far edge,
// walking on over it), never off a plain edge, and up or down the wall on
// the climbing stick while the game shows it. Everything it knows comes from
// the view: the hero standing high on a house, the ladder and the strip
// drawn on it, and the climbing stick on screen; it acts through the sticks.
#include <optional>
#include <string>

#include "app/bot/BotBrain.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotView.h"

namespace hc {

class World;

class BotClimb {
public:
    // Whether the view asks for climbing: the climbing stick is on screen, or
    // the hero stands on top of a house.
    [[nodiscard]] bool wanted(const BotView& view);
    // One decision; holds or lets go of the climbing stick itself and returns
    // what the movement stick is to do.
    [[nodiscard]] BotIntent act(World& world, BotHands& hands, const BotView& view);
    // Lets go of the climbing stick once the climb is over.
    void done(World& world, BotHands& hands);

    static constexpr const char* kClimbStick = "Climb_Joystick";

private:
    [[nodiscard]] const SeenFigure* houseUnder(const BotView& view, const SeenFigure& hero) const;
    std::optional<bool> climbingDown_;     // decided when the climbing stick appears
    std::optional<float> lastHeroHeight_;  // where the hero was last seen standing, m
    std::optional<float> strideYaw_;       // the way over the strip, kept until down
};

}  // namespace hc
