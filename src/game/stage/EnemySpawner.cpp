/*
 * Keeps a crowd of enemies around the hero and also places the bosses. Update counts down to Tick,
 * which drops the dead, removes the far, trims to the cap and then refills in batches. Ordinary
 * enemies and bosses share one list, whose entries can die or vanish between calls, so the methods
 * prune or check it before they touch a body. While a boss fight is active, clearing and refilling
 * both stand still. Deaths come back through OnEnemyDied, which may open the arena and start the
 * refill again.
 */
#include "game/stage/EnemySpawner.h"

#include <algorithm>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/stage/BossArena.h"
#include "game/stage/BossStageManager.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/StageManager.h"

namespace ostras {

void EnemySpawner::OnCreate() {
    Instance = this;
}

bool EnemySpawner::FightHoldsTheField() const {
    Ref<BossStageManager> fight = BossStageManager::Instance;
    return fight && fight->IsBossActive();
}

void EnemySpawner::Setup(std::vector<EnemyRef> pool, StageMultipliers mults) {
    // The new pool and multipliers are taken even during a boss fight, when ClearAll leaves the
    // bodies alone; they come into use once the fight lets go of the field.
    _enemyPool = std::move(pool);
    _mults = mults;
    _spawningEnabled = true;
    ClearAll();
}

void EnemySpawner::ClearAll() {
    // Bosses stand in the same list, so clearing it during a fight would destroy them. Cleared
    // enemies are destroyed without dying, so they pay no rewards and raise no death event.
    if (FightHoldsTheField()) return;
    for (Ref<EnemyAI>& enemy : _allEnemies)
        if (enemy) Destroy(enemy->Owner());
    _allEnemies.clear();
}

void EnemySpawner::ResetPath() {
    // ClearAll has the same check, but without this one spawning would still be switched on in the
    // middle of a fight.
    if (FightHoldsTheField()) return;
    ClearAll();
    _spawningEnabled = true;
}

void EnemySpawner::DropGone() {
    // A reference tests false once its object is gone, so this drops both removed bodies and dead
    // ones that still wait for removal.
    std::erase_if(_allEnemies, [](const Ref<EnemyAI>& enemy) { return !enemy || enemy->IsDead(); });
}

int EnemySpawner::AliveCount() {
    DropGone();
    return static_cast<int>(_allEnemies.size());
}

void EnemySpawner::Remove(EnemyAI& enemy) {
    Destroy(enemy.Owner());
}

void EnemySpawner::OnEnemyDied(EnemyAI& enemy) {
    // The reporting enemy is matched by address as well as by state, so it leaves the list however
    // far its death has come.
    std::erase_if(_allEnemies, [&enemy](const Ref<EnemyAI>& listed) {
        return !listed || listed.Get() == &enemy || listed->IsDead();
    });
    // Only the last death goes further: with two bosses in the arena, the first to fall changes
    // nothing here.
    if (!_allEnemies.empty()) return;
    Ref<BossStageManager> fight = BossStageManager::Instance;
    if (fight && fight->IsBossActive()) return;
    // The end of a challenge fought in place: the arena opens, and the map fills again.
    if (Ref<BossArena> arena = BossArena::Instance; arena && arena->IsActive()) {
        arena->ExitArena();
        _spawningEnabled = true;
    }
}

void EnemySpawner::Update() {
    if (!_spawningEnabled || _enemyPool.empty()) return;
    if (Ref<BossStageManager> fight = BossStageManager::Instance;
        fight && (fight->IsBossActive() || fight->IsResultShowing()))
        return;
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero) return;
    // The countdown runs only when no check above returned, so a fight or its result screen
    // freezes it. It restarts from the full interval, so one long frame brings one tick, not
    // several.
    _tickTimer -= Time::Delta();
    if (_tickTimer > 0.0f) return;
    _tickTimer = tickInterval;
    Tick(hero->Owner().Position());
}

void EnemySpawner::Tick(Vec3 heroPosition) {
    // Walking backwards lets an entry be erased without skipping the one that moves into its
    // place.
    for (size_t i = _allEnemies.size(); i-- > 0;) {
        Ref<EnemyAI> enemy = _allEnemies[i];
        if (!enemy || enemy->IsDead()) {
            _allEnemies.erase(_allEnemies.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (Distance(enemy->Owner().Position(), heroPosition) > killZone) {
            Remove(*enemy);
            _allEnemies.erase(_allEnemies.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // The trimming below reads every entry's position without a check, so no empty reference may
    // remain.
    DropGone();
    while (static_cast<int>(_allEnemies.size()) > maxCap) {
        auto farthest = _allEnemies.begin();
        // Starting below zero lets even an enemy standing on the hero be chosen. Each pass removes
        // one body, so 32 enemies under a cap of 30 take two passes.
        float farthestDistance = -1.0f;
        for (auto it = _allEnemies.begin(); it != _allEnemies.end(); ++it) {
            const float distance = Distance((*it)->Owner().Position(), heroPosition);
            if (distance > farthestDistance) {
                farthest = it;
                farthestDistance = distance;
            }
        }
        Remove(**farthest);
        _allEnemies.erase(farthest);
    }

    DropGone();
    const int alive = static_cast<int>(_allEnemies.size());
    // Refilling starts below the low mark but aims for the middle one, so the crowd isn't topped
    // up after every single death. With marks of 10 and 15, a cap of 20 and 3 per tick, 9 alive
    // gives min(3, 6, 11) = 3, and 10 alive gives none.
    if (alive >= targetLow) return;
    const int count = std::min({spawnPerTick, targetMid - alive, maxCap - alive});
    if (count > 0) SpawnBatch(count, heroPosition);
}

Vec3 EnemySpawner::PickSpawnPosition(Vec3 heroPosition, const std::vector<Vec3>& taken) const {
    Random& random = Services::Random();
    for (int attempt = 0; attempt < MAX_TRIES; ++attempt) {
        float angle = 0.0f;
        // A frontChance of 70 picks the middle arc, within 30 degrees of the axis, about 70 times
        // in 100. The rest split evenly between the two flanks, 30 to 60 degrees out.
        if (random.Int(0, 100) < frontChance) {
            angle = random.Float(-30.0f, 30.0f);
        } else {
            angle = random.Value() > 0.5f ? random.Float(30.0f, 60.0f) : random.Float(-60.0f, -30.0f);
        }
        const float r = random.Float(spawnRingMin, spawnRingMax);
        // The half turn puts the arc on the side opposite to FORWARD; it follows the world's axis,
        // not the way the hero faces.
        const Vec3 direction = AngleAxis(angle + 180.0f, UP) * FORWARD;
        Vec3 candidate = heroPosition + direction * r;
        // Clamping to the map's width, and then snapping to the mesh, can pull the point nearer
        // than the ring's inner edge. That is why the distance to the hero is tested again on the
        // final point.
        candidate.x = Clamp(candidate.x, mapCenterX - mapHalfWidth, mapCenterX + mapHalfWidth);
        std::optional<Vec3> point = NavMesh::FindNearest(candidate, NAV_SEARCH);
        if (!point) continue;
        if (Distance(*point, heroPosition) < deadZone) continue;
        const bool crowded = std::ranges::any_of(
            taken, [this, &point](Vec3 other) { return Distance(*point, other) < minSpawnSeparation; });
        if (crowded) continue;
        return *point;
    }
    // The origin stands for failure, and SpawnBatch skips any point that close to it.
    return ZERO;
}

void EnemySpawner::SpawnBatch(int count, Vec3 heroPosition) {
    std::vector<Vec3> taken;
    // The count is a number of tries, not a promise: a failed try is not repeated, and later ticks
    // make up the shortfall. Spacing is kept among the points of this batch alone.
    for (int attempt = 0; attempt < count; ++attempt) {
        const Vec3 point = PickSpawnPosition(heroPosition, taken);
        if (SquaredLength(point) < 1e-10f) continue;
        const EnemyRef& kind =
            _enemyPool[static_cast<size_t>(Services::Random().Int(0, static_cast<int>(_enemyPool.size())))];
        if (!kind || kind->prefab.figure.empty()) continue;
        EnemyAI& enemy = EnemyAI::Create(kind, point, &Owner());
        enemy.Init(kind, _mults);
        _allEnemies.emplace_back(&enemy);
        taken.push_back(point);
    }
}

EnemyAI* EnemySpawner::SpawnMultiBoss(const std::vector<EnemyRef>& bossTemplates, StageMultipliers mults) {
    // Ordinary spawning stays off until Setup, ResetPath or the arena's end in OnEnemyDied turns
    // it back on. Clearing must come before the bosses join the list.
    _spawningEnabled = false;
    ClearAll();
    if (bossTemplates.empty()) return nullptr;
    Ref<BossArena> arena = BossArena::Instance;
    Ref<PlayerController> hero = PlayerController::Instance;
    Vec3 base = ZERO;
    if (arena) {
        base = arena->BossPosition();
    } else if (hero) {
        base = hero->Owner().Position() + hero->Owner().Forward() * BOSS_AHEAD;
    }
    const size_t n = bossTemplates.size();
    EnemyAI* first = nullptr;
    for (size_t i = 0; i < n; ++i) {
        const EnemyRef& kind = bossTemplates[i];
        if (!kind || kind->prefab.figure.empty()) continue;
        Vec3 point = base;
        // Bosses line up evenly about the base: two stand at -0.5 and +0.5 spacings, three at -1,
        // 0 and +1. A skipped entry leaves its gap, since the offset follows the index.
        if (n >= 2) point.x += (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * BOSS_SPACING;
        // If no mesh is near, the boss is still placed, at the unsnapped point.
        if (std::optional<Vec3> onMesh = NavMesh::FindNearest(point, BOSS_NAV_SEARCH)) point = *onMesh;
        EnemyAI& boss = EnemyAI::Create(kind, point, &Owner());
        boss.Init(kind, mults);
        _allEnemies.emplace_back(&boss);
        if (!first) first = &boss;
    }
    if (!first) return nullptr;
    // Held as a reference from here on, so that if entering the arena removes the boss, it isn't
    // registered and null is returned.
    Ref<EnemyAI> made = first;
    if (arena) arena->EnterArena(&first->Owner());
    if (Ref<BossStageManager> fight = BossStageManager::Instance; fight && made)
        fight->RegisterBoss(made.Get(), bossTemplates.front());
    return made.Get();
}

EnemyAI* EnemySpawner::SpawnBoss(EnemyRef bossData, StageMultipliers mults) {
    return SpawnMultiBoss({std::move(bossData)}, mults);
}

void EnemySpawner::SpawnStageBoss() {
    // The fight manager, when present, takes over the whole start. Only without it is the boss
    // taken straight from the chapter, at stage 0 when there is no save record.
    if (Ref<BossStageManager> fight = BossStageManager::Instance) {
        fight->StartBoss();
        return;
    }
    Ref<StageManager> stages = StageManager::Instance;
    const ChapterDataSO* chapter = stages ? stages->CurrentChapterData() : nullptr;
    if (!chapter) return;
    int stage = 0;
    if (Ref<SaveSystem> saves = SaveSystem::Instance)
        if (const PlayerSaveData* record = saves->CurrentData()) stage = record->stage;
    EnemyRef boss = chapter->GetBossTemplate(stage);
    if (boss) SpawnBoss(boss, chapter->GetStageMultipliers(stage));
}

void EnemySpawner::ShiftSpawnPoints(float loopDistance) {
    DropGone();
    const Vec3 shift{0.0f, 0.0f, -loopDistance};
    for (Ref<EnemyAI>& enemy : _allEnemies) {
        Object& body = enemy->Owner();
        body.SetPosition(body.Position() + shift);
        if (NavAgent* agent = body.Get<NavAgent>()) {
            // Agents that DisableAgents switched off come back on here. The body moves first and
            // the agent is then warped to it, so both agree on the place: with a loop of 100, a
            // body at z 95 lands at -5.
            agent->SetEnabled(true);
            agent->Warp(body.Position());
        }
    }
}

void EnemySpawner::DisableAgents() {
    for (Ref<EnemyAI>& enemy : _allEnemies) {
        // The list isn't pruned here, so empty and dead entries must be skipped one by one.
        if (!enemy || enemy->IsDead()) continue;
        if (NavAgent* agent = enemy->Owner().Get<NavAgent>()) agent->SetEnabled(false);
    }
}

void EnemySpawner::DestroyOffNavMesh() {
    // The test below uses each reference unchecked, so the list must be pruned first.
    DropGone();
    std::erase_if(_allEnemies, [](const Ref<EnemyAI>& enemy) {
        const Vec3 at = enemy->Owner().Position();
        std::optional<Vec3> nearest = NavMesh::FindNearest(at, OFF_MESH_SEARCH);
        // A body stays only if the search finds mesh and that point lies within the limit;
        // otherwise it is destroyed and leaves the list in the same pass, without rewards.
        if (nearest && Distance(*nearest, at) <= OFF_MESH_LIMIT) return false;
        Destroy(enemy->Owner());
        return true;
    });
}

} // namespace ostras
