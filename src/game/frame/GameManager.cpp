/*
 * Keeps one manager per scene, sets the frame cap and screen sleep, and moves currentState on hero
 * and boss events or on calls from the controls.
 */
#include "game/frame/GameManager.h"

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Quality.h"
#include "game/hero/PlayerController.h"
#include "game/stage/EnemySpawner.h"
#include "game/stage/StageManager.h"

namespace ostras {

void GameManager::OnCreate() {
    // A second manager destroys its own object and returns before it can replace Instance or touch
    // the frame settings.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    Quality::SetTargetFrameRate(FRAME_RATE);
    Quality::SetScreenSleep(false);
}

void GameManager::OnStart() {
    // References set beforehand win over the shared instances.
    if (!player) player = PlayerController::Instance;
    if (!spawner) spawner = EnemySpawner::Instance;
    if (player)
        player->OnPlayerDied.Subscribe(this, [this] {
            currentState = GameState::GameOver;
            log::Info("[Game] Player died — showing revive/retry UI");
        });
    if (!stageManager) stageManager = StageManager::Instance;
    if (stageManager) {
        stageManager->OnBossDefeated.Subscribe(this, [this] { currentState = GameState::Playing; });
        stageManager->OnBossFailed.Subscribe(this, [this] { currentState = GameState::Playing; });
    }
}

void GameManager::PauseGame() {
    currentState = GameState::Paused;
    Time::SetScale(0.0f);
}

void GameManager::ResumeGame() {
    currentState = GameState::Playing;
    Time::SetScale(1.0f);
}

// Without a hero nothing changes, not even the state. Unlike ResumeGame, this leaves the time
// scale as it is.
void GameManager::RevivePlayer() {
    if (!player) return;
    player->FullHeal();
    currentState = GameState::Playing;
}

} // namespace ostras
