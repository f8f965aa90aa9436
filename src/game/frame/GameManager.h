#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The main map's frame: entering the map sets the frame cap to 60 and keeps the screen awake, whatever the
/// frame-rate preference says (the settings apply it again only when the player changes it). It also follows a
/// simple state of the game for on-screen controls to pause, resume and revive by; the game's systems do not read it.
namespace ostras {

class EnemySpawner;
class PlayerController;
class StageManager;

enum class GameState : int32_t { Playing = 0, BossFight = 1, Paused = 2, GameOver = 3 };

class GameManager : public Component {
public:
    static constexpr int FRAME_RATE = 60;

    static inline Ref<GameManager> Instance;

    GameState currentState = GameState::Playing;
    // Taken from their instances at the start when unset.
    Ref<PlayerController> player;
    Ref<StageManager> stageManager;
    Ref<EnemySpawner> spawner;

    /// Stops game time.
    void PauseGame();
    void ResumeGame();
    /// Heals the hero fully and plays on.
    void RevivePlayer();

private:
    void OnCreate() override;
    void OnStart() override;
};

} // namespace ostras
