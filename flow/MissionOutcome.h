#pragma once
// How a mission ends: the one step every rule that decides a mission's end
// takes (the kill target reached, health used up, the car wrecked, time up,
// ...). It opens the success, failure or time-up dialog of the scene's
// GameDialogs and then stops game time (time scale 0).
//
// The waits before it belong to the rule: its own timed sequence waits as its
// rule says, then calls this. The dialogs are the GameDialogs on the object
// tagged "MainCamera" unless the rule names another object (a reference set in
// content, or the rule's own object). One rule keeps game time running after
// its dialog opens (`keepingTime`).
//
// When that object or its GameDialogs is missing, no dialog opens: one debug
// line names the component and the dialog it could not open, and game time
// stops (or keeps running) all the same, so the mission still ends.
//
//     MissionOutcome::success().open(*this);
//     MissionOutcome::failure().on(MainCamera.get()).keepingTime().open(*this);
#include <string>

namespace hc {

class Component;
class SceneObject;

class MissionOutcome {
public:
    enum class Kind { Success, Failure, TimeUp };

    [[nodiscard]] static MissionOutcome success() { return MissionOutcome(Kind::Success); }
    [[nodiscard]] static MissionOutcome failure() { return MissionOutcome(Kind::Failure); }
    [[nodiscard]] static MissionOutcome timeUp() { return MissionOutcome(Kind::TimeUp); }

    // The dialogs are on `object` (null: there are none), not on the object tagged "MainCamera".
    [[nodiscard]] MissionOutcome on(const SceneObject* object) const;
    // Game time keeps running once the dialog is open.
    [[nodiscard]] MissionOutcome keepingTime() const;

    // Opens the dialog for the rule of `by` and stops game time.
    void open(const Component& by) const;

    [[nodiscard]] Kind kind() const { return kind_; }
    // "success", "failure" or "time-up".
    [[nodiscard]] std::string name() const;

private:
    explicit MissionOutcome(Kind kind) : kind_(kind) {}

    Kind kind_;
    bool named_ = false;  // `on` was given
    const SceneObject* dialogsOn_ = nullptr;
    bool stopsTime_ = true;
};

}  // namespace hc
