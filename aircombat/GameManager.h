#pragma once
// Score and kill tally of an air-combat scene, and its game-over signal.
// Every kill reported here (an enemy aircraft or a ground target destroyed)
// also raises GameUI.count, the progress the scene's completion target is
// measured by.
#include "platform/core/Component.h"

namespace hc {

class GameManager : public Component {
public:
    int Score = 0;
    int Killed = 0;

    void onStart() override;
    // A kill worth `score` points.
    void AddScore(int score);
    // The player's aircraft is lost: the scene's GameUI goes to game over.
    void GameOver();
};

}  // namespace hc
