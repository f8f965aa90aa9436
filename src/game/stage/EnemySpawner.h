#pragma once

#include <vector>

#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/stage/ChapterDataSO.h"
#include "rules/stage/StageScaling.h"

/// Keeps the main map full while the hero runs: twice a second it removes the enemies left far behind, trims the
/// crowd to its cap, and when fewer than six are alive makes a few more on a ring 12 to 18 m from the hero, mostly
/// ahead (the map runs toward −Z, whichever way the hero faces), on the navigation mesh and inside the map's strip.
/// It also makes the stage bosses, for the boss fight and for a challenge fought in place, and it owns the list of
/// every enemy it made: only it removes them, so a boss fight's bosses are the whole list.
///
/// While a boss fight runs nothing clears its bosses but the fight itself: a hero who respawns or a boundary that
/// sends the hero back clears nothing then, so that no boss vanishes into a victory nobody fought for.
namespace ostras {

class EnemyAI;

class EnemySpawner : public Component {
public:
    static inline Ref<EnemySpawner> Instance;

    static constexpr int MAX_TRIES = 10;
    static constexpr float NAV_SEARCH = 3.0f;
    static constexpr float BOSS_NAV_SEARCH = 5.0f;
    static constexpr float BOSS_SPACING = 4.0f;
    static constexpr float BOSS_AHEAD = 8.0f;
    static constexpr float OFF_MESH_SEARCH = 1.5f;
    static constexpr float OFF_MESH_LIMIT = 1.0f;

    float deadZone = 3.0f;
    float spawnRingMin = 12.0f;
    float spawnRingMax = 18.0f;
    float killZone = 20.0f;
    int targetLow = 6;
    int targetMid = 7;
    int maxCap = 12;
    int spawnPerTick = 3;
    float tickInterval = 0.5f;
    /// Percent of spawns within 30 degrees of straight ahead.
    int frontChance = 80;
    float mapCenterX = 100.0f;
    float mapHalfWidth = 6.0f;
    float minSpawnSeparation = 2.0f;

    /// A stage's pool and multipliers: spawning on, and every enemy cleared.
    void Setup(std::vector<EnemyRef> pool, StageMultipliers mults);
    /// Removes every enemy it made, with no reward; nothing while a boss fight runs.
    void ClearAll();
    /// Clears, and spawns again; nothing while a boss fight runs.
    void ResetPath();
    void StartNewCycle() { _spawningEnabled = true; }
    void StopSpawning() { _spawningEnabled = false; }
    bool IsSpawning() const { return _spawningEnabled; }
    /// Drops the dead and the removed, and counts the rest.
    int AliveCount();
    /// Every dying enemy tells it.
    void OnEnemyDied(EnemyAI& enemy);

    /// A fight's bosses, 4 m apart about the arena's boss marker (else 8 m ahead of the hero); the first one made.
    /// Spawning stops and every other enemy goes first. It enters the arena and registers the fight's boss.
    EnemyAI* SpawnMultiBoss(const std::vector<EnemyRef>& bossTemplates, StageMultipliers mults);
    EnemyAI* SpawnBoss(EnemyRef bossData, StageMultipliers mults);
    /// The saved stage's boss: through the boss fight when the scene has one, else in place.
    void SpawnStageBoss();

    // The map's operations.
    /// Moves every living enemy along −Z with the map and stands it on the mesh again.
    void ShiftSpawnPoints(float loopDistance);
    void OnMapLoop(float loopDistance) { ShiftSpawnPoints(loopDistance); }
    void DisableAgents();
    /// Removes every living enemy that stands nowhere near the mesh.
    void DestroyOffNavMesh();

    const std::vector<Ref<EnemyAI>>& Enemies() const { return _allEnemies; }

    /// One spawn point for a hero at `heroPosition`, avoiding `taken`; zero when every try failed.
    Vec3 PickSpawnPosition(Vec3 heroPosition, const std::vector<Vec3>& taken) const;

protected:
    void OnCreate() override;
    void Update() override;

private:
    void Tick(Vec3 heroPosition);
    void SpawnBatch(int count, Vec3 heroPosition);
    void Remove(EnemyAI& enemy);
    void DropGone();
    bool FightHoldsTheField() const;

    std::vector<EnemyRef> _enemyPool;
    StageMultipliers _mults;
    bool _spawningEnabled = true;
    std::vector<Ref<EnemyAI>> _allEnemies;
    float _tickTimer = 0.0f;
};

} // namespace ostras
