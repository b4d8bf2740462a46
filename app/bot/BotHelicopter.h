#pragma once
// The built-in player at the helicopter's controls: when the screen offers
// the parked helicopter (its door button, shown to a hero beside it) after
// the mission has begun, it gets in, climbs above the roofs it has seen,
// turns towards the landing pad (the white square it saw from up there),
// flies over it and comes straight down onto it (and gets out again when
// landing there ends nothing). It sees only the screen and
// what the camera shows (the helicopter by its olive body, the pad by its
// colour) and acts only through taps and the two helicopter sticks.
#include <optional>
#include <string>

#include "app/bot/BotBrain.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotView.h"

namespace hc {

class World;

class BotHelicopter {
public:
    static inline const std::string kLiftStick = "Heli_Lift_Joystick";  // x turns, y climbs
    static inline const std::string kMoveStick = "Heli_Move_Joystick";  // y flies ahead, x sideways
    static inline const std::string kDoor =
        "getinheli";  // the door button beside the parked helicopter (its name, any case)

    // Whether the screen offers the helicopter: its door can be pressed, or its sticks are shown.
    [[nodiscard]] static bool recognises(const BotView& view);

    // Whether this behaviour still has the hands (false once the way in is gone or it got out).
    [[nodiscard]] bool active() const { return phase_ != Phase::Done; }

    // One look, one act: holds or lets go of the sticks through `hands` and returns the taps to make.
    [[nodiscard]] BotIntent act(World& world, BotHands& hands, const BotView& view);

    // What it is doing: "boarding", "climbing", "cruising", "descending", "done".
    [[nodiscard]] const char* phase() const;

private:
    enum class Phase { Boarding, Climbing, Cruising, Descending, Done };

    void look(const BotView& view);
    void letGo(World& world, BotHands& hands);

    Phase phase_ = Phase::Boarding;
    double lastTap_ = -10;
    float ceiling_ = 0;         // the highest roof seen, m
    std::optional<Vec3> pad_;   // where the landing pad was seen
    std::optional<Vec3> body_;  // where the helicopter is, as last seen
    float heading_ = 0;         // which way it faces, degrees
    double landedAt_ = -1;      // when it came down on the pad
};

}  // namespace hc
