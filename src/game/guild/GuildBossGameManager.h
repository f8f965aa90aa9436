#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// One timed run against the week's guild boss in "GuildBossScene": the hero rebuilt from the record hits a boss
/// that never falls for a fixed time while it hits back for a share of the hero's max HP; every point of damage is
/// counted, sent to the guild's shared pool and shown with the server's answer, then the way leads back to the play
/// scene. The boss tab hands the run's numbers over in the statics before it loads the scene.
///
/// The pool itself is never reckoned here: the run only measures damage, and the server says what it did.
namespace ostras {

class DungeonEnemyBase;
class GuildBossResultUI;
class GuildBossUI;
class Object;

class GuildBossGameManager : public Component {
public:
    static constexpr std::string_view SCENE = "GuildBossScene";
    static constexpr std::string_view RETURN_SCENE = "PlayScene";
    /// Real seconds the server has to answer a run before its damage counts as lost.
    static constexpr double SUBMIT_WAIT = 25.0;
    /// The run is never shorter than this, whatever the hand-over says.
    static constexpr float MIN_FIGHT_SECONDS = 1.0f;
    /// The largest share of the hero's max HP one blow of the boss may take.
    static constexpr float MAX_HIT_PERCENT = 0.5f;
    /// The boss's HP: it never falls, and only reports what it takes.
    static constexpr float BOSS_HP = 3.4028235e38f;
    /// The longest wait for the hero when the scene starts, in game seconds.
    static constexpr double HERO_WAIT = 5.0;

    // Handed over by the boss tab; they outlive the scene, and the defaults serve a scene entered without one.
    static inline float FightSeconds = 30.0f;
    static inline float HitPercentMaxHp = 0.02f;
    static inline std::string BossDisplayName = "Guild Boss";

    /// The run of the current scene.
    static inline Ref<GuildBossGameManager> Instance;

    // Set by the scene.
    /// A body of content/dungeon_enemies; empty is none.
    std::string bossTemplate;
    Ref<Object> bossSpawnPoint;
    Ref<Object> playerSpawnPoint;
    Ref<GuildBossUI> bossUI;
    Ref<GuildBossResultUI> resultUI;

    Ref<DungeonEnemyBase> Boss() const { return _boss; }
    int64_t TotalDamage() const { return _totalDamage; }
    float TimeRemaining() const { return _timer; }
    bool IsRunning() const { return _running; }
    bool HasEnded() const { return _ended; }
    bool Submitted() const { return _submitted; }

    /// The hand-over's length, never under a second.
    static float RunLength();
    /// Adds a hit taken by the boss, cut to a whole number, to a total that stops at the largest 64-bit value.
    static int64_t AddHit(int64_t total, float damage);

    /// Saves for the way and loads the play scene.
    void ExitToPlay();

private:
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    Routine RunFlow();
    void SpawnBoss();
    void OnBossHit(float damage);
    void EndRun();
    Routine SubmitRoutine();

    Ref<DungeonEnemyBase> _boss;
    SubscriptionId _bossHits{};
    float _timer = 0.0f;
    int64_t _totalDamage = 0;
    bool _running = false;
    bool _ended = false;
    bool _submitted = false;
    bool _leaving = false;
};

} // namespace ostras
