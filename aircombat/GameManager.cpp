/*
 * Keeps the battle's score and kills, forwarding each reported kill to GameUI's static counter and
 * the player's loss to GameUI's mode.
 */
#include "aircombat/GameManager.h"

#include "aircombat/GameUI.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hc {

void GameManager::onStart() {
    Score = 0;
    Killed = 0;
}

void GameManager::AddScore(int score) {
    Score += score;
    Killed += 1;
    GameUI::count += 1;
}

void GameManager::GameOver() {
    // Only the mode changes here; GameUI's next GUI pass sees it, switches the controls off and
    // starts the failure sequence.
    if (GameUI* ui = scene().findFirst<GameUI>()) ui->Mode = GameUI::kGameOver;
    else
        debugLog("GameManager: no GameUI in the scene to end the game");
}

static const Registration<GameManager> registration("GameManager", [](ClassBuilder<GameManager>& c) {
    c.field("Score", &GameManager::Score);
    c.field("Killed", &GameManager::Killed);
    c.op("AddScore", &GameManager::AddScore);
    c.op("GameOver", &GameManager::GameOver);
});

}  // namespace hc
