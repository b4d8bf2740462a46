#pragma once
// Touches, the primary pointer, the back key and the accelerometer, as the
// logic reads them during one frame. The scenario runner and the window
// front-end feed it; what is fed takes effect at the start of the next frame.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace hc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};  // screen pixels, origin bottom-left
};

class Input : public Service {
public:
    explicit Input(World& world);

    // --- what the logic reads this frame --------------------------------
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
    // Primary pointer position in screen pixels (origin bottom-left).
    [[nodiscard]] Vec2 pointerPosition() const { return pointer_; }
    // The primary pointer button went down / came up during this frame.
    [[nodiscard]] bool pointerDown() const { return pointerDown_; }
    [[nodiscard]] bool pointerUp() const { return pointerUp_; }
    [[nodiscard]] bool pointerHeld() const { return pointerHeld_; }
    // The back key went down / was released during this frame.
    [[nodiscard]] bool backKeyDown() const { return backDown_; }
    [[nodiscard]] bool backKeyUp() const { return backUp_; }
    // Accelerometer reading in g (x right, y up, z out of the screen).
    [[nodiscard]] Vec3 acceleration() const { return acceleration_; }
    // Pointer visibility and lock, as set by the game (window front-end honours them).
    bool cursorVisible = true;
    bool cursorLocked = false;

    // --- feeding (scenario runner, window front-end) --------------------
    // Pointer goes down at `px` next frame and up in the frame after (the
    // position stays at `px` afterwards). Several taps queue up and play one
    // after the other. When the game believes it runs on Android a tap is also
    // a touch (id kTapTouchId): Began in the down frame, Ended in the up frame.
    void queueTap(Vec2 px);
    static constexpr int kTapTouchId = 0;
    // A raw touch for the next frame.
    void queueTouch(const Touch& t);
    // The raw touches fed that have not ended yet, as last fed (a finger
    // still on the glass).
    [[nodiscard]] const std::vector<Touch>& fingersDown() const { return fingersDown_; }
    // Back key down next frame, released the frame after.
    void queueBackKey();
    // Accelerometer reading from the next frame on.
    void setAcceleration(Vec3 g);
    // Live pointer state from a real mouse (window front-end). Button edges are
    // kept: a click that goes down and up between two frames is seen as down
    // in one frame and up in the next. A scripted tap in progress wins.
    void setPointer(Vec2 px, bool held);

    void beginFrame(World&) override;
    void endFrame(World&) override;

private:
    struct Pending;
    World& world_;
    std::vector<Touch> touches_, queuedTouches_, fingersDown_;
    std::vector<Vec2> queuedTaps_;
    Vec2 pointer_{0};
    Vec3 acceleration_{0, 0, -1}, queuedAcceleration_{0, 0, -1};
    int tapStage_ = 0;  // 1: down this frame, 2: up this frame
    Vec2 tapAt_{0};
    int backStage_ = 0, queuedBack_ = 0;
    bool backDown_ = false, backUp_ = false;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    bool livePointer_ = false, liveHeld_ = false, liveWasHeld_ = false;
    Vec2 livePos_{0};
    int liveDowns_ = 0, liveUps_ = 0;  // button edges fed since the last frame
};

}  // namespace hc
