#include "platform/services/Input.h"

#include "platform/core/World.h"

namespace hc {

Input::Input(World& world) : world_(world) {}

void Input::queueTap(Vec2 px) { queuedTaps_.push_back(px); }

void Input::queueTouch(const Touch& t) {
    queuedTouches_.push_back(t);
    std::erase_if(fingersDown_, [&](const Touch& f) { return f.id == t.id; });
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) fingersDown_.push_back(t);
}

void Input::queueBackKey() { ++queuedBack_; }

void Input::setAcceleration(Vec3 g) { queuedAcceleration_ = g; }

void Input::setPointer(Vec2 px, bool held) {
    livePointer_ = true;
    livePos_ = px;
    // Keep the edges, so a click that goes down and up between two frames is
    // still seen: down in one frame, up in the next.
    if (held && !liveHeld_) ++liveDowns_;
    if (!held && liveHeld_) ++liveUps_;
    liveHeld_ = held;
}

void Input::beginFrame(World&) {
    // Per-frame edges start clear (endFrame clears them too; this also covers
    // state read between frames by a feeder that never ran endFrame).
    pointerDown_ = pointerUp_ = false;
    backDown_ = backUp_ = false;
    touches_.clear();

    acceleration_ = queuedAcceleration_;

    // Back key: down in one frame, released in the next.
    if (backStage_ == 1) {
        backUp_ = true;
        backStage_ = 0;
    } else if (queuedBack_ > 0) {
        --queuedBack_;
        backDown_ = true;
        backStage_ = 1;
    }

    // Scripted taps take precedence over the live mouse while one is in progress.
    const bool onDevice = world_.android();
    if (tapStage_ == 1) {
        pointerUp_ = true;
        pointerHeld_ = false;
        pointer_ = tapAt_;
        tapStage_ = 0;
        if (onDevice) touches_.push_back({kTapTouchId, TouchPhase::Ended, tapAt_});
    } else if (!queuedTaps_.empty()) {
        tapAt_ = queuedTaps_.front();
        queuedTaps_.erase(queuedTaps_.begin());
        pointer_ = tapAt_;
        pointerDown_ = true;
        pointerHeld_ = true;
        tapStage_ = 1;
        if (onDevice) touches_.push_back({kTapTouchId, TouchPhase::Began, tapAt_});
    } else if (livePointer_) {
        pointer_ = livePos_;
        if (liveDowns_ > 0 && !liveWasHeld_) {
            --liveDowns_;
            pointerDown_ = true;
            liveWasHeld_ = true;
        } else if (liveUps_ > 0 && liveWasHeld_) {
            --liveUps_;
            pointerUp_ = true;
            liveWasHeld_ = false;
        } else {
            liveDowns_ = liveUps_ = 0;
            liveWasHeld_ = liveHeld_;
        }
        pointerHeld_ = liveWasHeld_;
    }

    for (const Touch& t : queuedTouches_) touches_.push_back(t);
    queuedTouches_.clear();
}

void Input::endFrame(World&) {
    pointerDown_ = pointerUp_ = false;
    backDown_ = backUp_ = false;
    touches_.clear();
}

static const ServiceRegistration<Input> reg(10);

}  // namespace hc
