#pragma once
// The built-in player on a rescue: when it sees, on foot, someone waiting up
// on a rooftop (the pink figure high above the street), it waits for the
// "Fly" button, takes off, steers the flight stick over her, lets the
// stick go to come down beside her, and once she rides with it (the pink
// figure at its side) takes off again towards the drop-off ring the camera
// shows, coming down into it. It sees only the screen and what the camera
// shows, and acts only through taps and the two sticks. When the rescue gets
// nowhere for a long while it gives up, so that another way to win can be
// tried.
#include <optional>
#include <string>

#include "app/bot/BotBrain.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotView.h"

namespace hc {

class World;

class BotRescue {
public:
    static inline const std::string kFlightStick = "Fly_Joystick";

    // Whether the view shows a rescue to make: the hero on foot and the person to rescue waiting
    // high above him.
    [[nodiscard]] static bool recognises(const BotView& view);

    // One look, one act: holds or lets go of the flight stick through `hands`; returns the taps
    // to make and the walking stick to hold.
    [[nodiscard]] BotIntent act(World& world, BotHands& hands, const BotView& view);

    // The rescue has got nowhere for too long: the player tries something else.
    [[nodiscard]] bool gaveUp() const { return gaveUp_; }

private:
    // Steers towards the ground point `goal` (flight stick when `flying`, else the walking stick).
    [[nodiscard]] Vec2 stickTowards(const BotView& view, const Vec3& from, const Vec3& goal) const;

    double started_ = -1;          // view clock when the rescue began
    double lastTakeOff_ = -1;      // view clock of the last fly tap
    bool carrying_ = false;        // she rides with the hero
    std::optional<Vec3> person_;   // where she was last seen waiting
    std::optional<Vec3> dropOff_;  // where the drop-off ring was last seen
    bool gaveUp_ = false;
};

}  // namespace hc
