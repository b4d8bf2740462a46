/*
 * Lends the running scene to a Bot and takes it back, driven by one afterFrame call per frame.
 * That call first syncs with the current scene, then looks for a button press that starts a show,
 * then ends the show if an outcome is up, and otherwise judges the time and steps the bot. A
 * non-null bot_ is what marks a show as running; shownEnd_ outlives it so the banner can still
 * report the result.
 */
#include "app/ShowMe.h"

#include <algorithm>
#include <optional>

#include "app/HeadlessPlay.h"
#include "app/bot/Bot.h"
#include "flow/SceneTraits.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"

namespace hc {

namespace {

// Reads a flag as a number; empty when no such flag is registered or its value doesn't convert, so
// callers can tell a missing value from zero.
std::optional<double> flagNumber(const char* name) {
    const FlagInfo* f = FlagRegistry::instance().find(name);
    double v = 0;
    if (!f || !f->get().toNumber(v)) return std::nullopt;
    return v;
}

// The object carrying the scene's outcome dialogs: the one tagged
// "MainCamera" as a rule, else the first in scene order that has them.
ObjectRef dialogsHolder(World& world) {
    if (SceneObject* camera = world.scene().findWithTag("MainCamera"); camera && camera->getByName("GameDialogs"))
        return camera->ref();
    for (SceneObject* o : world.scene().allObjects())
        if (o->getByName("GameDialogs")) return o->ref();
    return {};
}

}  // namespace

ShowMe::ShowMe(std::uint32_t seed) : seed_(seed) {}

// Defined here because destroying the unique_ptr needs the complete Bot type, which the header
// only declares.
ShowMe::~ShowMe() = default;

bool ShowMe::pressedShowMe(World& world) {
    SceneObject* o = button_.get();
    const Button* b = o ? o->get<Button>() : nullptr;
    if (!b) return false;
    const long long presses = b->presses();
    // The counter is compared with the last one seen, so several presses between two looks, say 2
    // to 4, start a single show.
    const bool pressed = presses > buttonPresses_;
    buttonPresses_ = presses;
    return pressed;
}

void ShowMe::meet(World& world) {
    // Both address and index must match, as a new scene could sit at the old one's address.
    if (scene_ == &world.scene() && sceneIndex_ == world.sceneIndex()) return;
    // Another scene (or the same one again): a show belongs to the mission it
    // began in. The load let every stick go.
    scene_ = &world.scene();
    sceneIndex_ = world.sceneIndex();
    bot_.reset();
    outOfTime_ = false;
    shownEnd_.clear();
    dialogs_ = dialogsHolder(world);
    button_ = {};
    buttonPresses_ = 0;
    if (SceneObject* o = world.scene().findByName(kButtonName); o && o->get<Button>()) {
        button_ = o->ref();
        // Presses counted before this meeting become the baseline: a button met at 3 reacts only
        // at 4.
        buttonPresses_ = o->get<Button>()->presses();
    }
}

void ShowMe::afterFrame(World& world) {
    meet(world);
    if (!bot_ && pressedShowMe(world)) handOver(world);
    if (!bot_) return;
    const SceneObject* holder = dialogs_.get();
    const Component* dialogs = holder ? holder->getByName("GameDialogs") : nullptr;
    // "none" also covers a scene without dialogs, where no outcome can end the show.
    if (const std::string end = dialogs ? HeadlessPlay::outcomeOf(*dialogs) : "none"; end != "none") {
        // The mission ended while shown: the person chooses what comes next.
        takeBack(world);
        shownEnd_ = end;
        return;
    }
    judgeTime(world);
    bot_->step(world);
}

void ShowMe::handOver(World& world) {
    // Callers may come here before afterFrame has met the scene; without this, the next meet would
    // discard the bot made below.
    meet(world);
    JoystickKit& kit = world.service<JoystickKit>();
    for (const std::string& stick : kit.heldSticks()) kit.release(stick);
    Input& input = world.service<Input>();
    const std::vector<Touch> fingers = input.fingersDown();
    for (Touch t : fingers) {
        // Each finger keeps its other touch data and only changes phase, so the game sees an
        // ordinary lift.
        t.phase = TouchPhase::Ended;
        input.queueTouch(t);
    }
    bot_ = std::make_unique<Bot>(seed_);
    // Must precede the bot's first step, which uses up the request when it meets the scene.
    bot_->joinMidway();
    shownEnd_.clear();
    outOfTime_ = false;
    ++shows_;
}

void ShowMe::takeBack(World& world) {
    if (!bot_) return;
    // Comes before the reset, because the bot's own hands know which sticks they hold.
    bot_->letGo(world);
    bot_.reset();
    outOfTime_ = false;
}

void ShowMe::judgeTime(World& world) {
    // Only a running level timer counts the time down.
    const SceneObject* holder = dialogs_.get();
    const Component* timer = holder ? holder->getByName("TimeController") : nullptr;
    const std::optional<double> left = flagNumber("TimeController.timeToCompleteLevel");
    if (!timer || !timer->enabled() || !left) {
        outOfTime_ = false;
        return;
    }
    double need = kLeastSeconds;
    if (const std::optional<int> target = SceneTraits::of(world).killTarget) {
        const double kills = flagNumber("HeroController.KilledEnemyCount").value_or(0);
        // With a target of 10 and 4 kills made, 6 * 3 + 2 = 20 seconds are needed: 19.5 left is
        // too little, exactly 20 is enough. Kills past the target count as none remaining.
        need = std::max(0.0, *target - kills) * kSecondsPerKill + kFinishSeconds;
    }
    outOfTime_ = *left < need;
}

std::string ShowMe::banner() const {
    if (bot_) {
        std::string text = "The built-in player is playing. Press " + kKey + " or tap here to take the controls back.";
        if (outOfTime_) text += " Too little time is left to finish; it plays on.";
        return text;
    }
    if (shownEnd_ == "success") return "Shown by the built-in player: mission complete.";
    if (shownEnd_ == "failed") return "Shown by the built-in player: mission failed.";
    if (shownEnd_ == "timesup") return "Shown by the built-in player: the time ran out.";
    return "";
}

}  // namespace hc
