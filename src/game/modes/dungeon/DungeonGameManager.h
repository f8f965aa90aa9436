#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/modes/GrantedReward.h"
#include "rules/modes/dungeon/DungeonSO.h"
#include "rules/modes/dungeon/DungeonSettlement.h"
#include "rules/modes/dungeon/DungeonType.h"

/// One dungeon run, in "DungeonScene": the controller takes the dungeon, kind and floor the detail panel handed
/// over, rebuilds the hero from the save record, spawns what the kind fights (a Vault's waves, a boss, the Forge's
/// regenerating target or the Crucible's immortal one), counts the time down, and ends the run on the first of
/// time-up, the boss's death, the hero's death or a retreat. The server then settles the run ("/dungeon/run",
/// through the settlement routine, which uploads the record first) or, for the Crucible, the score
/// ("/dungeon/submit-score"); the result screen shows what came back, the quests count the run, and the player goes
/// on to the next floor (the same scene again) or back to "PlayScene".
///
/// Tickets are the server's: nothing is spent on entering, and a reply lowers the local counts to what it reports.
namespace ostras {

class DungeonEnemyBase;
class DungeonResultUI;
class DungeonUI;
class Object;

/// The quests a finished run of a kind counts for, won or lost; the Crucible has no weekly key of its own (the quest
/// system credits its weekly quest when the daily one is claimed).
struct DungeonQuestKeys {
    std::string_view daily;
    std::string_view weekly;
};
DungeonQuestKeys DungeonQuestKeysOf(DungeonType type);

class DungeonGameManager : public Component {
public:
    static constexpr std::string_view SCENE = "DungeonScene";
    /// The stats of a run without a dungeon.
    static constexpr float FALLBACK_HP = 500.0f;
    static constexpr float FALLBACK_ATK = 30.0f;
    static constexpr float FALLBACK_DEF = 10.0f;
    static constexpr float FALLBACK_MRES = 10.0f;
    /// The longest wait for the hero when the scene starts, in game seconds.
    static constexpr float HERO_WAIT = 5.0f;
    /// The longest wait for an upload in flight before a run or sweep is settled, in real seconds.
    static constexpr float SETTLE_WAIT = 5.0f;
    /// The longest wait for the Crucible's score reply when the player leaves, in real seconds.
    static constexpr float SCORE_WAIT = 10.0f;

    // Handed over by the detail panel before it loads the scene, and by NextFloor; they outlive the scene.
    static inline DungeonType SelectedType = DungeonType::GoldVault;
    static inline int32_t SelectedFloor = 1;
    static inline std::string SelectedDungeonId;
    /// The controller of the current dungeon scene.
    static inline Ref<DungeonGameManager> Instance;

    /// The last readable Crucible score reply, for the whole process; forgotten at sign-out.
    static const std::optional<CrucibleScoreResponse>& LastCrucibleResult();
    /// Raised with each readable score reply, after LastCrucibleResult holds it.
    static Event<const CrucibleScoreResponse&>& OnCrucibleScoreSubmitted();

    // Settings.
    /// Dungeons of the scene's own, searched before the catalogue (a scene may bring one the catalogue lacks).
    std::vector<std::shared_ptr<const DungeonSO>> allDungeons;
    DungeonType dungeonType = DungeonType::GoldVault;
    int32_t currentFloor = 1;
    float timeLimit = 30.0f;
    int32_t killTarget = 100;
    float mobSpawnInterval = 0.5f;
    int32_t mobsPerSpawn = 2;
    int32_t maxMobsAlive = 50;
    float mobSpawnRadius = 8.0f;
    float mobMinDistance = 4.0f;
    Ref<Object> bossSpawnPoint;
    float forgeHPRegenPercent = 0.05f;
    Ref<Object> playerSpawnPoint;
    Ref<DungeonUI> dungeonUI;
    Ref<DungeonResultUI> resultUI;
    Ref<Object> mapCenter;
    float mapRadius = 15.0f;

    /// The dungeon of that id: the catalogue's; none for an unknown id.
    static const DungeonSO* FindDungeonSO(std::string_view dungeonId);
    /// The first of `allDungeons` of that id, else the catalogue's.
    const DungeonSO* FindOwnOrCatalogued(std::string_view dungeonId) const;

    const DungeonSO* CurrentSO() const { return _currentSO; }
    float ScaledHP() const;
    float ScaledATK() const;
    float ScaledDEF() const;
    float ScaledMRES() const;
    int32_t KillCount() const { return _killCount; }
    int64_t TotalDamage() const { return _totalDamage; }
    float TimeRemaining() const { return _timer; }
    bool IsRunning() const { return _running; }
    bool HasEnded() const { return _ended; }
    bool BossKilled() const { return _bossKilled; }
    Ref<DungeonEnemyBase> Boss() const { return _boss; }
    const std::vector<Ref<DungeonEnemyBase>>& LiveEnemies() const { return _liveEnemies; }
    const std::vector<GrantedReward>& LastGrantedRewards() const { return _lastGranted; }

    /// Ends the run as a failure: the overlay's retreat.
    void Retreat();
    /// The result screen's two ways out.
    void NextFloor();
    void ExitToPlay();
    /// True for the Crucible; otherwise whether the universal or the dungeon's own tickets cover its cost.
    bool HasTicketForNext() const;

    /// Settles one finished run and calls `onDone` once when it ends, whatever the outcome.
    Routine SubmitRun(const DungeonSO* dungeonData, bool success, std::function<void()> onDone);
    /// Applies a run or sweep reply to the stock, the wallet and the progress table, and appends one row per
    /// granted item to `into` when given.
    static void MirrorRunResponse(const DungeonSO* dungeonData, const DungeonRunResponse& resp,
                                  std::vector<GrantedReward>* into);
    void ApplyRunResponse(const DungeonSO* dungeonData, const DungeonRunResponse& resp);
    /// The icon of the dungeon's previewed reward of that item; empty for none.
    static std::string FindRewardIcon(const DungeonSO* dungeonData, std::string_view itemId);
    /// What a settled sweep did: the runs the server settled (0 when it had no ticket or nothing cleared) and a row
    /// per item it paid.
    struct SweepResult {
        int32_t runs = 0;
        std::vector<GrantedReward> rows;
    };
    /// Settles a sweep of `runs` runs of the dungeon's highest cleared floor, as the detail panel asks for one; none
    /// when it was not settled, with a warning.
    static Task<std::optional<SweepResult>> SubmitSweep(const DungeonSO* dungeonData, int32_t runs);
    /// Sends one Crucible score and applies its reply.
    Routine SubmitCrucibleScoreCoroutine(int64_t totalDamage);
    /// The floor NextFloor goes to: the next one, but never past the dungeon's last.
    int32_t NextFloorNumber() const;

private:
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    Routine DungeonFlow();
    Routine GoldVaultSpawner();
    void SpawnMob();
    void SpawnBoss();
    void SpawnDummy(bool hasHP, float regenPercent);
    /// The dungeon's boss or target body at the boss's place, marked as boss; null without one.
    DungeonEnemyBase* CreateBossBody();
    void Listen(DungeonEnemyBase& body, bool asBoss);
    void OnEnemyKilled();
    void OnDamageDealt(float damage);
    void OnBossKilled();
    void OnTimeUp();
    void OnPlayerDied();
    void StopAllActivity();
    Routine SlowMotionThenResult();
    void ShowResult(bool success);
    void ShowResultPanel(bool success);
    /// Waits for a Crucible score still on its way (at most SCORE_WAIT), then loads the scene.
    Routine LeaveRoutine(std::string scene, bool saveFirst);
    /// Applies a readable score reply: the best, the diamonds, then the save that keeps them.
    static void ApplyCrucibleScore(int64_t totalDamage, const CrucibleScoreResponse& reply);

    const DungeonSO* _currentSO = nullptr;
    float _timer = 0.0f;
    bool _running = false;
    bool _ended = false;
    bool _bossKilled = false;
    int32_t _killCount = 0;
    int64_t _totalDamage = 0;
    std::vector<Ref<DungeonEnemyBase>> _liveEnemies;
    Ref<DungeonEnemyBase> _boss;
    std::vector<GrantedReward> _lastGranted;
    SubscriptionId _heroDeath = 0;
    SubscriptionId _bossDeath = 0;
    RoutineHandle _scoreRoutine;
    bool _leaving = false;
};

} // namespace ostras
