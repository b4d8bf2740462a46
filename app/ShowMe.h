#pragma once
// "Show me": a person stuck in a mission hands the game to the built-in
// player, watches it play on from wherever the mission stands, and takes the
// game back whenever they like. This is the front-end's part: the press of
// the pause dialog's "Show me" button is an ordinary player input (the
// button resumes the game as Resume does); noticing that press, letting the
// built-in player's hands replace the person's, and the banner that says so
// belong to the program around the game, which changes nothing in the world
// by handing over or taking back.
//
// While the built-in player plays, the front-end feeds none of the person's
// inputs except the take-back key (or a tap on the banner). The show ends
// by itself when an outcome dialog opens (the person then chooses where to
// go, and the dialog is marked as a shown end) or when another scene loads.
#include <cstdint>
#include <memory>
#include <string>

#include "flow/GameDialogs.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class Bot;
class Scene;
class World;

class ShowMe {
public:
    // The object name of the pause dialog's button that hands the game over.
    static inline const std::string kButtonName = GameDialogs::kShowMeButton;
    // The key of the "Show me" button, which also takes the game back while
    // the built-in player plays (the window binds it; the banner names it).
    static inline const std::string kKey = "F1";
    // Seconds the built-in player needs at the least per kill still to make
    // (its quickest missions go at about this pace), and for the mission's
    // completion after the last, when it judges whether the time left is enough.
    static constexpr double kSecondsPerKill = 3.0;
    static constexpr double kFinishSeconds = 2.0;
    // Seconds it needs at the least to finish a mission without a kill target.
    static constexpr double kLeastSeconds = 20.0;

    explicit ShowMe(std::uint32_t seed);
    ~ShowMe();
    ShowMe(const ShowMe&) = delete;
    ShowMe& operator=(const ShowMe&) = delete;

    // After each frame: notices a press of the "Show me" button, ends the
    // show at an outcome dialog or a scene load, and lets the built-in
    // player look and act while it has the game.
    void afterFrame(World& world);
    // The built-in player takes the game as it stands. The person's sticks
    // are let go (their thumbs leave the screen); nothing else changes.
    void handOver(World& world);
    // The person takes the game back: the built-in player lets go of its
    // sticks; the game stays exactly where it left it.
    void takeBack(World& world);

    [[nodiscard]] bool botPlaying() const { return bot_ != nullptr; }
    // The built-in player while it plays (null otherwise).
    [[nodiscard]] const Bot* bot() const { return bot_.get(); }
    // Hand-overs so far.
    [[nodiscard]] int shows() const { return shows_; }
    // The banner over the game: who plays and how to take the game back, or
    // after a shown end, that the end was shown; "" when the person plays.
    [[nodiscard]] std::string banner() const;
    // Whether the built-in player judged at its last look that the time left
    // is too short to finish.
    [[nodiscard]] bool outOfTime() const { return outOfTime_; }
    // The outcome the built-in player brought about ("success", "failed",
    // "timesup"), "" when no shown end is on screen.
    [[nodiscard]] const std::string& shownEnd() const { return shownEnd_; }

private:
    // Takes note of a new scene (a show does not outlive its scene).
    void meet(World& world);
    [[nodiscard]] bool pressedShowMe(World& world);
    void judgeTime(World& world);

    std::uint32_t seed_;
    std::unique_ptr<Bot> bot_;
    const Scene* scene_ = nullptr;
    int sceneIndex_ = -1;
    ObjectRef dialogs_;  // the object with this scene's GameDialogs
    ObjectRef button_;   // this scene's "Show me" button
    long long buttonPresses_ = 0;
    bool outOfTime_ = false;
    std::string shownEnd_;
    int shows_ = 0;
};

}  // namespace hc
