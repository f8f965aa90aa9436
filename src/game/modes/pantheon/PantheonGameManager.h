#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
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
class PantheonLibrary;
class PlayerController;
struct PantheonBossDataSO;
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

    /// Time scale and physics step of the slow motion that follows the god's death, for SLOW_MOTION_SECONDS of real
    /// time.
    static constexpr float SLOW_MOTION_SCALE = 0.2f;
    static constexpr double SLOW_MOTION_SECONDS = 2.0;
    static constexpr float FIXED_STEP = 0.02f;

    // Settings.
    /// The tower and its gods; the scene gives the loaded library. Without it there is no floor and no god.
    const PantheonLibrary* pantheonData = nullptr;
    Ref<Object> playerSpawnPoint;
    Ref<Object> bossSpawnPoint;
    Ref<PantheonUI> pantheonUI;
    Ref<PantheonResultUI> resultUI;

    const PantheonFloorData* Floor() const { return _floor; }
    /// The floor's god as the tower names it; null without one.
    const PantheonBossDataSO* God() const { return _god; }
    /// The god's name for the screens; empty without a god.
    std::string_view BossName() const;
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

    /// The armour constant of a recommended stage written as digits (hundreds the tier, up to 19, tens the
    /// chapter, units the stage); none for 0 or less.
    static std::optional<float> ArmorConstantOf(int32_t recommendedStage);

private:
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    Routine SceneRoutine();
    void SpawnGod();
    void StatGod(DungeonEnemyBase& body, const PantheonBossDataSO& god) const;
    /// Takes the first ending; false when one was taken already.
    bool TakeEnding();
    void StopAllActivity();
    Routine SlowMotionThenResult();
    /// Claims the floor just won; what it paid lands in the granted list.
    Routine ClaimFloorCo();
    Routine ClaimThenShow();

    const PantheonFloorData* _floor = nullptr;
    const PantheonBossDataSO* _god = nullptr;
    float _timeLimit = 30.0f;
    float _timeRemaining = 0.0f;
    bool _running = false;
    bool _ended = false;
    Ref<DungeonEnemyBase> _boss;
    SubscriptionId _bossDeath = 0;
    SubscriptionId _heroDeath = 0;
    Ref<PlayerController> _hero;
    std::vector<GrantedReward> _granted;
};

} // namespace ostras
