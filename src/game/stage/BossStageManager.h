#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/stage/BossClear.h"
#include "rules/stage/ChapterDataSO.h"

/// The stage boss fight of the main map, started from the overlay's boss button: the stage's boss or bosses stand
/// in the walled arena, the hero has thirty seconds, and the fight is won when every boss is down and lost on time
/// or by the hero's death. A win plays a slow-motion finish, shows the result popup, and only then asks the server
/// to pay ("/stage/boss-clear", a settlement): the stage pointer moves on only once the server has paid or says it
/// had paid this boss before. While a fight is decided and not yet cleaned up, nobody takes damage (`DamageLocked`).
///
/// A claim belongs to the victory that sent it. Its reply may come late, after the player has fought on: the server
/// paid, so the amounts are added whatever runs by then, but it settles, or fails to settle, only the victory it
/// was for.
namespace ostras {

class EnemyAI;
class Object;
class PlayerController;

class BossStageManager : public Component {
public:
    enum class BossOutcome { None = 0, Victory = 1, Defeat = 2 };

    using BossClearRequest = ostras::BossClearRequest;
    using BossClearResponse = ostras::BossClearResponse;

    static inline Ref<BossStageManager> Instance;

    static constexpr float FIXED_STEP = 0.02f;

    float slowMotionScale = 0.3f;
    /// Real seconds.
    float slowMotionDuration = 2.0f;
    float resultCountdown = 10.0f;
    float bossFightTimeLimit = 30.0f;
    /// Overlay parts hidden while a fight runs.
    std::vector<Ref<Object>> hideOnBossFight;

    /// From a decided fight until it is cleaned up or the next one starts, no blow lands on anyone.
    static bool DamageLocked();

    bool IsBossActive() const { return _bossActive; }
    bool IsResultShowing() const { return _resultShowing; }
    BossOutcome Outcome() const { return _outcome; }
    bool RewardSettled() const { return _rewardSettled; }
    float FightTimeLeft() const { return _fightTimer; }
    int BossChapter() const { return _bossChapter; }
    int BossStage() const { return _bossStage; }
    Ref<EnemyAI> CurrentBoss() const { return _currentBoss; }

    /// A fight for these 0-based pointers; refused while the hero is down.
    void StartBossFight(int chapter, int stage);
    /// The fight of the save's pointers.
    void StartBoss();
    /// The spawner's bosses stand: the fight runs.
    void RegisterBoss(EnemyAI* boss, EnemyRef bossData);

    // The result popup's actions.
    void OnNextStage();
    void OnExitToMap();
    void OnRetry();

    /// Writes the pointers into the save and uploads it.
    void SaveStage(int chapter, int stage);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Victory();
    void Defeat();
    /// What every decision shares: the fight stops, and the stage manager and the overlay hear of it.
    void Decide(BossOutcome outcome);
    void OnHeroDied();
    Routine VictoryRoutine(uint64_t victory);
    Routine ClaimRoutine(uint64_t victory, int chapter, int stage);
    /// The claim of this victory could not be settled: the popup says so.
    void Unsettled(uint64_t victory);
    void ShowVictoryPopup();
    void CleanupArena();
    void RefightCurrentStage();
    void RestoreHero(bool fullReset);
    void HideOverlayParts();
    void RestoreOverlayParts();
    void RemoveCurrentBoss();
    void UnsubscribeFromHero();

    Ref<EnemyAI> _currentBoss;
    EnemyRef _currentBossData;
    bool _bossActive = false;
    bool _resultShowing = false;
    int _bossChapter = 0;
    int _bossStage = 0;
    float _lastRewardMult = 1.0f;
    float _fightTimer = 0.0f;
    bool _timerActive = false;
    BossOutcome _outcome = BossOutcome::None;
    bool _rewardSettled = false;
    std::vector<bool> _hiddenPrevState;
    bool _bossUiHidden = false;
    /// Counts the victories, so that a claim's reply knows whether its own is still on screen.
    uint64_t _victories = 0;
    uint64_t _heroDeathSubscription = 0;
    Ref<PlayerController> _subscribedHero;
};

} // namespace ostras
