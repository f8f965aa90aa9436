#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/modes/GrantedReward.h"
#include "rules/modes/pantheon/PantheonData.h"

/// One pantheon run, in "PantheonScene": the god of the floor the panel chose (`SelectedFloor`) is fought alone
/// against the tower's clock. Killing the god wins; the clock, the hero's death or a retreat loses. A win on a floor
/// not yet cleared is claimed from the server (PantheonProgress::ClaimFloor), which pays the floor once; the result
/// panel then leads back to "PlayScene" or, after a loss, to the same floor again.
namespace ostras {

class DungeonEnemyBase;
class Object;
class PantheonResultUI;
class PantheonUI;

class PantheonGameManager : public Component {
public:
    static constexpr std::string_view SCENE = "PantheonScene";
    /// The longest wait for the hero when the scene starts, in game seconds.
    static constexpr float HERO_WAIT = 5.0f;

    /// The floor to fight; written by the panel's challenge, and kept for a retry.
    static inline int32_t SelectedFloor = 1;
    static inline Ref<PantheonGameManager> Instance;

    // Settings.
    Ref<Object> playerSpawnPoint;
    Ref<Object> bossSpawnPoint;
    Ref<PantheonUI> pantheonUI;
    Ref<PantheonResultUI> resultUI;

    const PantheonFloorData* Floor() const { return _floor; }
    float TimeLimit() const { return _timeLimit; }
    float TimeRemaining() const { return _timeRemaining; }
    bool IsRunning() const { return _running; }
    bool HasEnded() const { return _ended; }
    Ref<DungeonEnemyBase> Boss() const { return _boss; }
    const std::vector<GrantedReward>& LastGrantedRewards() const { return _granted; }

    void OnBossKilled(DungeonEnemyBase& enemy);
    void OnPlayerDied();
    void OnTimeUp();
    void Retreat();
    void ShowResult(bool success);
    void ExitToPlay();
    void Retry();

private:
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    Routine SceneRoutine();
    void SpawnGod();
    void StopAllActivity();
    Routine SlowMotionThenResult();
    Routine ClaimThenShow();

    const PantheonFloorData* _floor = nullptr;
    float _timeLimit = 30.0f;
    float _timeRemaining = 0.0f;
    bool _running = false;
    bool _ended = false;
    Ref<DungeonEnemyBase> _boss;
    std::vector<GrantedReward> _granted;
};

} // namespace ostras
