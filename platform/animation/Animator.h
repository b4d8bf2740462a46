#pragma once
// A state-based animator. Its controller is content/animators/NAME.json:
//   {"default": "idle", "parameters": ["isWalking", "dead"],
//    "states": [{"name": "idle", "tag": "", "length": 1.0, "loop": true}, ...],
//    "transitions": [{"from": "idle", "to": "walk", "when": {"isWalking": true}},
//                    {"from": "punch", "to": "idle", "atEnd": true},
//                    {"from": "any", "to": "death", "when": {"dead": true}}]}
// Layer 0 is the only layer the logic reads. "length" is in seconds (default
// 1), "loop" defaults to false, "tag" to "". Transitions are checked in file
// order after the state time advances, at most one per frame; while the scaled
// frame time is 0 (time scale 0) the animator is frozen. Every "when" name
// must be listed in "parameters"; a transition needs "when" or "atEnd".
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ContentError.h"

namespace hc {

struct AnimatorController;

class Animator final : public Component {
public:
    std::string controller;  // name of the controller file under content/animators
    float speed = 1;

    // Plays state `name` from its start (an unknown name is logged, nothing changes).
    void play(const std::string& name);
    void setBool(const std::string& name, bool value);
    [[nodiscard]] bool getBool(const std::string& name) const;
    // The current state of layer 0.
    [[nodiscard]] const std::string& currentState() const { return state_; }
    [[nodiscard]] bool isState(const std::string& name) const { return state_ == name; }
    [[nodiscard]] bool hasTag(const std::string& tag) const;
    [[nodiscard]] std::string currentTag() const;
    // Time in the current state divided by its length (1 = one full play).
    [[nodiscard]] float normalizedTime() const;

    // Every problem of the controller file at `path` (empty when it is sound).
    [[nodiscard]] static std::vector<ContentError> validateController(const std::filesystem::path& path);

    void onCreate() override;
    void onFrame() override;

private:
    // Loads `controller` when it differs from the loaded one and enters its default state.
    void ensureLoaded();
    [[nodiscard]] int stateIndex(const std::string& name) const;
    [[nodiscard]] float stateLength() const;
    std::shared_ptr<const AnimatorController> ctl_;
    std::string loadedName_;
    bool loadAttempted_ = false;
    std::string state_;
    float stateTime_ = 0;
    std::vector<std::pair<std::string, bool>> bools_;
};

}  // namespace hc
