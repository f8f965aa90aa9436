/*
 * Runs a dungeon scene on three flags: `_running` lets the clock and the wave spawner go, `_ended`
 * admits a single ending, and `_leaving` a single departure. OnCreate turns the static selection
 * into a dungeon and its settings, OnStart fills the clock and starts DungeonFlow, and that sets
 * `_running` once the hero is restored. Events of the spawned bodies feed the kill and damage
 * totals, from which the verdict and the result screen are drawn. An ending sets `_ended`, stops
 * all activity and goes through ShowResult to ShowResultPanel, with the settlement in between
 * where the kind has one.
 */
#include "game/modes/dungeon/DungeonGameManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/items/ItemManager.h"
#include "game/liveops/QuestSystem.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/modes/ArenaRun.h"
#include "game/modes/dungeon/DungeonCatalogue.h"
#include "game/modes/dungeon/DungeonResultUI.h"
#include "game/modes/dungeon/DungeonUI.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/HUDManager.h"

namespace ostras {
namespace {

/// The physics step outside slow motion, and the slow motion of a boss's death.
constexpr float DUNGEON_FIXED_STEP = 0.02f;
constexpr float DUNGEON_SLOW_MOTION_SCALE = 0.2f;
constexpr double DUNGEON_SLOW_MOTION_SECONDS = 2.0;
/// Tries at a mob's place inside the arena before the last one is taken as it is.
constexpr int MOB_PLACE_TRIES = 10;
/// A draw this close to the middle of the disc has no direction.
constexpr float MOB_NO_DIRECTION = 0.00001f;

Vec3 ScenePointOr0(const Ref<Object>& point) {
    return point ? point->Position() : Vec3{0.0f, 0.0f, 0.0f};
}

/// A direction on the ground drawn evenly: a point of the unit disc, made a unit long; none for the middle.
Vec3 RandomGroundDirection(Random& random) {
    // Points of the square that fall outside the disc are drawn again, since its corners would
    // favour the diagonals. (0.9, 0.8) has a squared length of 1.45 and is redrawn; (0.3, 0.4) has
    // length 0.5 and becomes (0.6, 0, 0.8).
    float x = 0.0f;
    float z = 0.0f;
    do {
        x = random.Float(-1.0f, 1.0f);
        z = random.Float(-1.0f, 1.0f);
    } while (x * x + z * z > 1.0f);
    const float length = std::sqrt(x * x + z * z);
    if (length < MOB_NO_DIRECTION) return {0.0f, 0.0f, 0.0f};
    return {x / length, 0.0f, z / length};
}

} // namespace

DungeonQuestKeys DungeonQuestKeysOf(DungeonType type) {
    switch (type) {
        case DungeonType::GoldVault: return {.daily = "d_gold_vault", .weekly = "w_gold_vault"};
        case DungeonType::HollowArchives: return {.daily = "d_hollow", .weekly = "w_hollow"};
        case DungeonType::Crucible: return {.daily = "d_crucible", .weekly = {}};
        case DungeonType::OstraSanctum: return {.daily = "d_ostra", .weekly = "w_ostra"};
        case DungeonType::AbyssalForge: return {.daily = "d_abyssal", .weekly = "w_abyssal"};
    }
    return {};
}

const DungeonSO* DungeonGameManager::FindDungeonSO(std::string_view dungeonId) {
    const DungeonCatalogue* catalogue = DungeonCatalogue::Current();
    if (!catalogue || dungeonId.empty()) return nullptr;
    DungeonCatalogue::DungeonRef found = catalogue->Find(dungeonId);
    // The catalogue keeps its dungeons until the engine shuts down, which outlives every scene.
    return found.get();
}

// The result is borrowed: a dungeon of the scene's own lives only as long as something shares it,
// so its entry in `allDungeons` must stay while `_currentSO` points at it.
const DungeonSO* DungeonGameManager::FindOwnOrCatalogued(std::string_view dungeonId) const {
    for (const std::shared_ptr<const DungeonSO>& dungeon : allDungeons)
        if (dungeon && dungeon->dungeonId == dungeonId) return dungeon.get();
    return FindDungeonSO(dungeonId);
}

float DungeonGameManager::ScaledHP() const {
    return _currentSO ? _currentSO->GetScaledHP(currentFloor) : FALLBACK_HP;
}

float DungeonGameManager::ScaledATK() const {
    return _currentSO ? _currentSO->GetScaledATK(currentFloor) : FALLBACK_ATK;
}

float DungeonGameManager::ScaledDEF() const {
    return _currentSO ? _currentSO->GetScaledDEF(currentFloor) : FALLBACK_DEF;
}

float DungeonGameManager::ScaledMRES() const {
    return _currentSO ? _currentSO->GetScaledMRES(currentFloor) : FALLBACK_MRES;
}

// The scene's life

void DungeonGameManager::OnCreate() {
    Instance = this;
    dungeonType = SelectedType;
    currentFloor = SelectedFloor;
    _currentSO = FindOwnOrCatalogued(SelectedDungeonId);
    // Without a dungeon the scene's own settings stay in force, and the Scaled getters answer with
    // the fallback stats whatever the floor.
    if (_currentSO) {
        timeLimit = _currentSO->timeLimit;
        killTarget = _currentSO->killTarget;
        forgeHPRegenPercent = _currentSO->hpRegenPercent;
    }
    CombatCalculator::SetArmorConstant(DungeonArmorConstant(_currentSO, currentFloor));
}

void DungeonGameManager::OnStart() {
    _ended = false;
    // The clock is filled here but runs down only while `_running` is set, so the wait for the
    // hero costs no dungeon time.
    _timer = timeLimit;
    if (dungeonUI) dungeonUI->Init(dungeonType, currentFloor);
    if (Ref<PlayerController> hero = PlayerController::Instance)
        _heroDeath = hero->OnPlayerDied.Subscribe(this, [this] { OnPlayerDied(); });
    StartRoutine(DungeonFlow());
}

void DungeonGameManager::OnDestroy() {
    if (Ref<PlayerController> hero = PlayerController::Instance) hero->OnPlayerDied.Unsubscribe(_heroDeath);
    // Another controller may have put itself into Instance by now, as NextFloor loads this same
    // scene again; only its own entry is cleared.
    if (Instance.Get() == this) Instance = nullptr;
}

Routine DungeonGameManager::DungeonFlow() {
    if (!co_await RestoreArenaHero(HERO_WAIT, "[DungeonManager] PlayerController not found after 5s!",
                                   "[Dungeon] Player initialized from save data."))
        co_return;
    if (auto* hud = World::FindFirst<HUDManager>(true)) hud->RefreshAutoToggle();
    Ref<PlayerController> hero = PlayerController::Instance;
    // A retreat while the hero was being restored ended the run already.
    if (!hero || _ended) co_return;
    if (playerSpawnPoint) hero->Owner().SetPosition(playerSpawnPoint->Position());
    hero->ResetCombatState();
    // This has to come before the spawner starts: its loop ends at the first test that finds the
    // flag down, and no wave would appear.
    _running = true;
    if (dungeonUI) dungeonUI->Init(dungeonType, currentFloor);
    switch (dungeonType) {
        case DungeonType::GoldVault: StartRoutine(GoldVaultSpawner()); break;
        case DungeonType::Crucible: SpawnDummy(false, 0.0f); break;
        case DungeonType::AbyssalForge: SpawnDummy(true, forgeHPRegenPercent); break;
        case DungeonType::HollowArchives:
        case DungeonType::OstraSanctum: SpawnBoss(); break;
    }
}

void DungeonGameManager::Update() {
    if (_running) {
        _timer -= Time::Delta();
        if (dungeonUI) dungeonUI->UpdateTimer(_timer, timeLimit);
        // The last step can overshoot: 0.01 s left less a frame of 0.02 s gives -0.01, so the
        // timer is put back to 0 before the run ends.
        if (_timer <= 0.0f) {
            _timer = 0.0f;
            OnTimeUp();
        }
    }
    // Dead and vanished bodies leave the list once a frame, running or not. Until then a dead mob
    // still takes up a place under `maxMobsAlive`.
    std::erase_if(_liveEnemies, [](const Ref<DungeonEnemyBase>& body) { return !body || body->IsDead(); });
}

// Spawning

Routine DungeonGameManager::GoldVaultSpawner() {
    while (_running) {
        if (static_cast<int32_t>(_liveEnemies.size()) < maxMobsAlive) {
            const int wave = Services::Random().Int(mobsPerSpawn, mobsPerSpawn + 2);
            // The limit is tested again before each mob: with 49 alive, a limit of 50 and a wave
            // of 2, one is made. The loop counts tries, not bodies, so a SpawnMob that makes
            // nothing cannot keep it going forever.
            for (int spawned = 0; spawned < wave && static_cast<int32_t>(_liveEnemies.size()) < maxMobsAlive; ++spawned)
                SpawnMob();
        }
        co_await WaitSeconds(mobSpawnInterval);
    }
}

void DungeonGameManager::SpawnMob() {
    if (!_currentSO) return;
    const std::string& name = _currentSO->GetRandomEnemyTemplate(Services::Random());
    if (name.empty()) return;
    const Vec3 center = ScenePointOr0(mapCenter);
    Ref<PlayerController> hero = PlayerController::Instance;
    // Mobs appear in a ring around the hero, between `mobMinDistance` and `mobSpawnRadius` away;
    // the arena's centre stands in when there is no hero.
    const Vec3 anchor = hero ? hero->Owner().Position() : center;
    Vec3 candidate = anchor;
    for (int attempt = 0; attempt < MOB_PLACE_TRIES; ++attempt) {
        const Vec3 direction = RandomGroundDirection(Services::Random());
        const float distance = Services::Random().Float(mobMinDistance, mobSpawnRadius);
        candidate = anchor + direction * distance;
        // The ring may reach over the arena's edge. With the centre at 0, a radius of 15 and the
        // hero at x = 12, a place 6 further out lies at 18 and is drawn again, while 6 inward lies
        // at 6 and is taken.
        if (glm::length(candidate - center) <= mapRadius) break;
    }
    // The hero's height is replaced by that of the arena's centre, whichever try was taken.
    candidate.y = center.y;
    DungeonEnemyBase* mob = DungeonEnemyBase::Create(name, candidate, Quat{1.0f, 0.0f, 0.0f, 0.0f}, nullptr);
    if (!mob) return;
    mob->Init(ScaledHP(), ScaledATK(), ScaledDEF(), ScaledMRES());
    Listen(*mob, false);
    _liveEnemies.emplace_back(mob);
}

DungeonEnemyBase* DungeonGameManager::CreateBossBody() {
    if (!_currentSO || _currentSO->enemyTemplate.empty()) return nullptr;
    DungeonEnemyBase* body = DungeonEnemyBase::Create(_currentSO->enemyTemplate, ScenePointOr0(bossSpawnPoint),
                                                      Quat{1.0f, 0.0f, 0.0f, 0.0f}, nullptr);
    // The mark must be set before Listen, which counts the death of an unmarked body as a kill.
    if (body) body->SetIsBoss(true);
    return body;
}

void DungeonGameManager::SpawnBoss() {
    DungeonEnemyBase* boss = CreateBossBody();
    if (!boss) return;
    boss->Init(ScaledHP(), ScaledATK(), ScaledDEF(), ScaledMRES());
    Listen(*boss, true);
    _liveEnemies.emplace_back(boss);
    _boss = boss;
    // `_currentSO` needs no test here, because CreateBossBody makes no body without a dungeon.
    if (dungeonUI) dungeonUI->SetBossHPTarget(boss, _currentSO->bossName);
}

// Both kinds of target have an attack of 0. The one with HP can be killed and ends the run like a
// boss; the other only collects damage and gets no HP bar.
void DungeonGameManager::SpawnDummy(bool hasHP, float regenPercent) {
    DungeonEnemyBase* target = CreateBossBody();
    if (!target) return;
    if (hasHP) {
        target->Init(ScaledHP(), 0.0f, ScaledDEF(), ScaledMRES());
        target->SetHPRegen(regenPercent);
        Listen(*target, true);
        if (dungeonUI) dungeonUI->SetBossHPTarget(target, _currentSO->bossName);
    } else {
        target->Init(std::numeric_limits<float>::max(), 0.0f, 0.0f, 0.0f);
        target->SetImmortal(true);
        Listen(*target, false);
    }
    _liveEnemies.emplace_back(target);
    _boss = target;
}

// Damage to any listed body goes into one total. Only the boss's death subscription is kept, for
// StopAllActivity to take back.
void DungeonGameManager::Listen(DungeonEnemyBase& body, bool asBoss) {
    body.OnDamageDealt.Subscribe(this, [this](float damage) { OnDamageDealt(damage); });
    // An immortal target never dies; a mob's death is a kill, the boss's the end.
    if (asBoss)
        _bossDeath = body.OnDied.Subscribe(this, [this](DungeonEnemyBase&) { OnBossKilled(); });
    else if (!body.IsBoss())
        body.OnDied.Subscribe(this, [this](DungeonEnemyBase&) { OnEnemyKilled(); });
}

void DungeonGameManager::OnEnemyKilled() {
    // The count is capped at one below the largest value before 1 is added, so it stops at the
    // maximum instead of overflowing.
    _killCount = std::min(_killCount, std::numeric_limits<int32_t>::max() - 1) + 1;
    if (dungeonUI) dungeonUI->UpdateKillCount(_killCount, killTarget);
}

void DungeonGameManager::OnDamageDealt(float damage) {
    // Written as a negation so that NaN is turned away too, along with zero and negative damage.
    if (!(damage > 0.0f)) return;
    // A hit on the Crucible's target may be near the largest float; the total saturates rather than wraps.
    constexpr float MOST = 9.2233715e18f;
    // The size is tested before the cast, since converting a float beyond the range of int64 is
    // undefined. Fractions are cut off for each hit: 12.7 adds 12, and 0.9 adds nothing.
    const int64_t whole = damage >= MOST ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(damage);
    // The room left is compared with the hit, because adding first could already overflow.
    _totalDamage = whole > std::numeric_limits<int64_t>::max() - _totalDamage ? std::numeric_limits<int64_t>::max()
                                                                              : _totalDamage + whole;
    if (dungeonType == DungeonType::Crucible && dungeonUI) dungeonUI->UpdateDamageCounter(_totalDamage);
}

// The ends

void DungeonGameManager::OnBossKilled() {
    if (!_running || _ended) return;
    _running = false;
    _bossKilled = true;
    // Set before the slow motion starts, so that neither the hero's death nor a retreat during it
    // can turn the win into a failure.
    _ended = true;
    StopAllActivity();
    StartRoutine(SlowMotionThenResult());
}

void DungeonGameManager::OnTimeUp() {
    if (_ended) return;
    _running = false;
    _ended = true;
    log::Info("[Dungeon] Time up! Type={}, Kills={}, BossKilled={}",
              JsonEnumNames(dungeonType).NameOf(static_cast<int64_t>(dungeonType)).value_or("?"), _killCount,
              _bossKilled);
    StopAllActivity();
    // `_bossKilled` is set only together with `_ended`, so it is still false here: running out of
    // time loses the boss and Forge kinds. A Vault with a target of 100 is won at exactly 100
    // kills, and the Crucible always counts as a success.
    bool success = _bossKilled;
    if (dungeonType == DungeonType::GoldVault) success = _killCount >= killTarget;
    if (dungeonType == DungeonType::Crucible) success = true;
    log::Info("[Dungeon] Result: success={}", success);
    ShowResult(success);
}

// A Crucible run lost this way, or by a retreat, still sends its score, since ShowResultPanel
// looks at the damage and not at the success.
void DungeonGameManager::OnPlayerDied() {
    if (_ended) return;
    _ended = true;
    log::Info("[Dungeon] Player defeated — dungeon failed");
    StopAllActivity();
    ShowResult(false);
}

void DungeonGameManager::Retreat() {
    if (_ended) return;
    _ended = true;
    log::Info("[Dungeon] Player retreated at {}/{} kills", _killCount, killTarget);
    StopAllActivity();
    ShowResult(false);
}

// Clearing `_running` halts the clock at once, but the spawner notices only when its current wait
// is over. The bodies stay in the list.
void DungeonGameManager::StopAllActivity() {
    _running = false;
    if (Ref<PlayerController> hero = PlayerController::Instance) hero->SetInputLocked(true);
    for (const Ref<DungeonEnemyBase>& body : _liveEnemies)
        if (body) StopArenaBody(*body);
    if (_boss) {
        if (auto* specials = _boss->Owner().Get<BossSpecialAttackSystem>()) specials->StopAllRoutines();
        _boss->OnDied.Unsubscribe(_bossDeath);
    }
}

Routine DungeonGameManager::SlowMotionThenResult() {
    // A scene that ends within the slow motion stops it, which leaves the next one at full speed.
    co_await DeathSlowMotion(DUNGEON_SLOW_MOTION_SCALE, DUNGEON_SLOW_MOTION_SECONDS, DUNGEON_FIXED_STEP);
    ShowResult(true);
}

void DungeonGameManager::ShowResult(bool success) {
    // The Crucible, or a run without a dungeon, has no run to settle and goes straight to the
    // panel.
    if (dungeonType != DungeonType::Crucible && _currentSO) {
        // The reply may come after the scene is gone, so the callback holds a Ref and tests it
        // before it touches the controller.
        StartRoutine(SubmitRun(_currentSO, success, [self = Ref<DungeonGameManager>(this), success] {
            if (self) self->ShowResultPanel(success);
        }));
        return;
    }
    ShowResultPanel(success);
}

void DungeonGameManager::ShowResultPanel(bool success) {
    if (dungeonType != DungeonType::Crucible) {
        if (Ref<SaveSystem> saves = SaveSystem::Instance) {
            PlayerInitHelper::WriteToSave(saves->CurrentData());
            saves->SaveAndSync();
        }
    } else if (_totalDamage > 0) {
        // The handle is kept because LeaveRoutine waits on it; a run without damage sends no
        // score.
        _scoreRoutine = StartRoutine(SubmitCrucibleScoreCoroutine(_totalDamage));
    }
    if (resultUI) resultUI->Show(success, dungeonType, currentFloor, _killCount, _totalDamage);
    if (Ref<QuestSystem> quests = QuestSystem::Instance) {
        const DungeonQuestKeys keys = DungeonQuestKeysOf(dungeonType);
        quests->AddProgress(std::string(keys.daily), 1);
        if (!keys.weekly.empty()) quests->AddProgress(std::string(keys.weekly), 1);
    }
}

// The ways out

bool DungeonGameManager::HasTicketForNext() const {
    if (dungeonType == DungeonType::Crucible) return true;
    Ref<ItemManager> items = ItemManager::Instance;
    if (!items || !_currentSO) return false;
    const int64_t cost = _currentSO->ticketCost;
    // One stock must cover the whole cost, as the two are not added up: with a cost of 3, two
    // universal and two own tickets are not enough.
    return items->GetQuantity(UNIVERSAL_DUNGEON_TICKET_ID) >= cost ||
           (!_currentSO->ticketItemId.empty() && items->GetQuantity(_currentSO->ticketItemId) >= cost);
}

int32_t DungeonGameManager::NextFloorNumber() const {
    const int32_t next = currentFloor == std::numeric_limits<int32_t>::max() ? currentFloor : currentFloor + 1;
    // A `maxFloor` of 0 or less means no last floor. With a last floor of 10, floor 9 leads to 10
    // and floor 10 to itself.
    if (!_currentSO || _currentSO->maxFloor <= 0) return next;
    return std::min(next, _currentSO->maxFloor);
}

void DungeonGameManager::NextFloor() {
    if (!HasTicketForNext() || _leaving) return;
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance)
        tutorial->ReportEvent(TutorialEvent::DungeonChallenge, 1, SelectedDungeonId);
    // The static outlives this scene, and OnCreate of the next one reads it, so it must be set
    // before the load.
    SelectedFloor = NextFloorNumber();
    _leaving = true;
    StartRoutine(LeaveRoutine(std::string(SCENE), false));
}

void DungeonGameManager::ExitToPlay() {
    if (_leaving) return;
    _leaving = true;
    StartRoutine(LeaveRoutine("PlayScene", true));
}

// The scene name is taken by value, so the routine owns it across its waits.
Routine DungeonGameManager::LeaveRoutine(std::string scene, bool saveFirst) {
    // A Crucible score may still be on its way with diamonds that are paid only once: it is waited for, a while.
    const double giveUpAt = Time::PreciseRealNow() + SCORE_WAIT;
    while (_scoreRoutine.Running() && Time::PreciseRealNow() < giveUpAt) co_await WaitFrame();
    if (saveFirst) PlayerInitHelper::SaveBeforeTransition();
    // The time scale is put back before the load, so that no slowed or paused speed carries over
    // into the next scene.
    Time::SetScale(1.0f);
    World::LoadScene(std::move(scene));
}

} // namespace ostras
