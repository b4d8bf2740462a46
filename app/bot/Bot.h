#pragma once
// The built-in player: looks at the game between two frames (BotPerception),
// decides (BotBrain) and acts through the input layer (BotHands), as a
// person at the phone would. It never calls a game operation itself and
// never writes game state.
#include <cstdint>
#include <memory>
#include <string>

#include "app/bot/BotAirCombat.h"
#include "app/bot/BotBrain.h"
#include "app/bot/BotClimb.h"
#include "app/bot/BotDriving.h"
#include "app/bot/BotDuel.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotHelicopter.h"
#include "app/bot/BotPerception.h"
#include "app/bot/BotRescue.h"
#include "app/bot/BotTank.h"

namespace hc {

class World;
class Scene;

class Bot {
public:
    // `stick` is the name of the movement joystick the scenes give the hero.
    explicit Bot(std::uint32_t seed, std::string stick = "Move_Turn_Joystick");

    // One look and one act, after a frame has run and before the next.
    void step(World& world);

    // Handed the game as it stands (a person let go of it mid-mission): the
    // first scene it steps in is taken as it is found, in play when the
    // screen says so, rather than from its first frame.
    void joinMidway() { midway_ = true; }
    // Lets go of every stick it holds (the person takes the game back).
    void letGo(World& world) { hands_.releaseAll(world); }
    // Feeds its acts through `log` (recorded as a person's inputs would be).
    void recordInto(InputLog* log) { hands_.recordInto(log); }

    [[nodiscard]] const BotView& view() const { return view_; }
    // Whether the last step looked afresh (it looks every other frame).
    [[nodiscard]] bool looked() const { return looked_; }
    [[nodiscard]] const BotIntent& intent() const { return intent_; }
    [[nodiscard]] const BotBrain& brain() const { return *brain_; }
    // Taps that pressed a button so far, and the last one's screen point.
    [[nodiscard]] int presses() const { return presses_; }

private:
    std::uint32_t seed_;
    std::string stick_;
    BotPerception eyes_;
    BotHands hands_;
    std::unique_ptr<BotBrain> brain_;
    std::unique_ptr<BotAirCombat> pilot_;   // the air-combat behaviour, made for a cockpit scene
    std::unique_ptr<BotDriving> driver_;    // the driving behaviour, made when the screen offers a car
    BotClimb climber_;                      // off roofs and up and down walls
    std::unique_ptr<BotHelicopter> flier_;  // the helicopter behaviour, made when the screen offers it in play
    std::unique_ptr<BotTank> tanker_;       // the tank behaviour, made when the screen offers the tank in play
    std::unique_ptr<BotDuel> duel_;         // the street duel, made when the screen offers its punch
    bool dueled_ = false;                   // the duel had the hands at the last look
    std::unique_ptr<BotRescue> rescuer_;    // the rescue behaviour, made when someone waits up high
    BotView view_;
    BotIntent intent_;
    const Scene* scene_ = nullptr;
    int sceneIndex_ = -1;
    int presses_ = 0;
    std::uint64_t frames_ = 0;
    bool looked_ = false;
    bool midway_ = false;  // joinMidway, until the first scene is met
};

}  // namespace hc
