#pragma once
// Mode and outcome of an air-combat scene. Playing, it keeps the aircraft
// controls on and draws the HUD (score, kills against the scene's target,
// hit points, weapon, throttle); the back key pauses it as the pause button
// does (the pause dialog, time stopped, aircraft control off until its
// Resume); the player's aircraft lost (GameManager.GameOver) opens the
// failure dialog 2 s later, once. Every frame it compares GameUI.count with
// the scene's completion target and, when reached, opens the success dialog
// 1 s later.
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace hc {

class GameManager;
class PlayerController;
class WeaponController;

class GameUI : public Component {
public:
    static constexpr int kPlaying = 0, kGameOver = 1, kPaused = 2;

    std::string skin;              // name of the GUI skin for this scene's drawing ("": the current one)
    int Mode = kPlaying;           // 0 playing, 1 game over, 2 paused
    Ref<GameManager> game;         // found when the component starts
    Ref<PlayerController> play;    // found when the component starts (must exist)
    Ref<WeaponController> weapon;  // the player aircraft's weapon controller

    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Progress compared every frame with the scene's completion target.
    static inline int count = 0;

    void onStart() override;
    void onFrame() override;
    void onGui() override;
    // Failure: 2 s after the player's aircraft is lost, the failure dialog; time stops.
    Sequence lvlfailed();
    // Success: 1 s after the target is reached, time stops and the success dialog opens.
    Sequence lvlComplete();

private:
    void findPlayer();
    void drawHud();
};

}  // namespace hc
