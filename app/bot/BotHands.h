#pragma once
// The built-in player's hands: everything it does goes through the input
// layer a person uses. A tap on the screen presses the button drawn on top
// at that point (as a finger on the phone would), closes a full-screen
// advert, or goes to the game as a pointer tap when no element is there; a
// joystick is held and let go through the joystick kit.
#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/services/Input.h"

namespace hc {

class InputLog;
class World;

class BotHands {
public:
    // What one tap did.
    enum class TapResult { Pressed, Refused, Covered, Advert, World };

    // Taps the screen at pixel `point` (origin bottom-left) between two frames.
    TapResult tap(World& world, Vec2 point);
    // One raw touch for the next frame (a finger on a touch area).
    void touch(World& world, const Touch& t);
    // Holds joystick `name` at `axes` from the next frame on (only when it changes).
    void hold(World& world, const std::string& name, Vec2 axes);
    // Lets joystick `name` go, if held.
    void release(World& world, const std::string& name);
    // Lets every held joystick go.
    void releaseAll(World& world);
    // A new scene let every stick go: nothing is held any more.
    void forget();
    [[nodiscard]] bool holding(const std::string& name) const { return held_.count(name) != 0; }
    // The last button press that failed, for the story ("" when none).
    [[nodiscard]] const std::string& lastError() const { return lastError_; }
    // Feeds every act through `log` from now on (null: straight to the
    // game), so the session can be recorded as a person's would be.
    void recordInto(InputLog* log) { log_ = log; }

private:
    std::map<std::string, Vec2> held_;
    std::string lastError_;
    InputLog* log_ = nullptr;
};

}  // namespace hc
