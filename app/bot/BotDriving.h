#pragma once
// The built-in player behind the wheel: when the screen offers a way into a
// car (the "Drive" button) it takes it, then drives on the car stick towards
// the destination ring the camera shows (the glowing yellow square on the
// road), easing off when a pedestrian or a building stands close ahead, and
// waits while the car is parked at a stop. It sees only the screen and what
// the camera shows, and acts only through taps and the car stick.
#include <string>

#include "app/bot/BotBrain.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotView.h"

namespace hc {

class World;

class BotDriving {
public:
    static inline const std::string kCarStick = "Car_Joystick";

    // Whether the screen is a driving one: the car stick is shown, or a "Drive" button can be pressed.
    [[nodiscard]] static bool recognises(const BotView& view);

    // One look, one act: holds or lets go of the car stick through `hands`
    // and returns the taps to make.
    [[nodiscard]] BotIntent act(World& world, BotHands& hands, const BotView& view);

    // Whether it got out of the car to fight (the mission is won by kills): the hands are the rest's again.
    [[nodiscard]] bool done() const { return leftToFight_; }

private:
    bool inCar_ = false;  // the "Drive" button has been pressed in this scene
    bool leftToFight_ = false;
    double lastTap_ = -10;
};

}  // namespace hc
