#pragma once
// The built-in player in an air-combat scene: flies the aircraft with one
// finger dragging in the steering area and a tap on the throttle strip,
// finds enemies and ground targets on the radar and on the screen, aims by
// bringing them onto the gun sight, and fires by tapping the weapon buttons.
// Like the rest of the bot it sees only the screen and what the camera shows
// (the indicator's marks included) and acts only through touches and taps.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/BotBrain.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotView.h"

namespace hc {

class World;

class BotAirCombat {
public:
    // Its fingers are the bot's hands (which outlive it).
    explicit BotAirCombat(BotHands& hands) : hands_(hands) {}

    // Whether the screen is an aircraft's cockpit: its throttle strip and weapon buttons.
    [[nodiscard]] static bool recognises(const BotView& view);

    // One look, one act: puts the fingers on the touch areas for the next
    // frame (through the input layer) and returns the button taps to make.
    [[nodiscard]] BotIntent act(World& world, const BotView& view);

    // A frame without a look: the hands go on doing what they were doing (the
    // steering finger keeps moving as it did, the thumb finishes its tap).
    void keep(World& world);

private:
    // A finger on the glass: where it is and, for the steering area, where
    // the area's trailing reference point is (pixels, origin top-left).
    struct Finger {
        bool down = false;
        Vec2 at{0};   // screen pixel, origin bottom-left
        Vec2 ref{0};  // the steering area's reference point as the finger leaves it
    };
    // A mark of the target indicator: where it is drawn and what it says.
    struct Mark {
        Vec2 screen{0};
        float distance = 0;
        bool locked = false;
    };
    struct Blip {
        Vec2 offset{0};  // from the radar's centre, pixels (up is ahead)
        bool enemy = false;
    };

    // One frame of the steering finger, dragging by `drag` (pixels, origin top-left).
    void steer(World& world, Vec2 drag);
    void lift(World& world);
    // One frame of setting the throttle; false when the thumb is done.
    [[nodiscard]] bool throttleStep(World& world);
    [[nodiscard]] std::vector<Mark> marks(World& world, const BotView& view) const;
    [[nodiscard]] std::vector<Blip> blips(const BotView& view, float& radius) const;
    void fire(const BotView& view, const std::vector<Mark>& marks, const SeenFigure* target, Vec2 error,
              BotIntent& out);
    void tapButton(const BotView& view, const char* label, double& last, double every, BotIntent& out);

    Finger steering_;
    Vec2 screen_{1280, 720};
    Vec2 drag_{0};     // what the steering finger does each frame until the next look
    Vec2 thumbAt_{0};  // where the thumb goes on the throttle strip
    int throttleStage_ = 0;
    float throttleSet_ = -1;
    float throttleWanted_ = 0.8f;
    Vec2 lastError_{0};
    BotHands& hands_;
    bool hadError_ = false;
    double lastMissile_ = -10, lastGun_ = -10, lastRocket_ = -10, lastCannon_ = -10;
};

}  // namespace hc
