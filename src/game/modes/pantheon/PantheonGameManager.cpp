/*
 * Runs one timed fight against the god of a tower floor. OnCreate resolves the floor and its god,
 * then SceneRoutine restores the hero, spawns the god and starts the clock. A kill, the hero's
 * death, the time limit and a retreat compete for the ending through TakeEnding, and the first one
 * wins. The fight is then frozen by StopAllActivity; a loss shows its result at once, while a win
 * passes through slow motion and the floor's claim first.
 */
#include "game/modes/pantheon/PantheonGameManager.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/modes/ArenaRun.h"
#include "game/modes/pantheon/PantheonBossMechanic.h"
#include "game/modes/pantheon/PantheonLibrary.h"
#include "game/modes/pantheon/PantheonProgress.h"
#include "game/modes/pantheon/PantheonResultUI.h"
#include "game/modes/pantheon/PantheonUI.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/HUDManager.h"
#include "rules/stage/StageScaling.h"

namespace ostras {
namespace {

constexpr std::string_view PLAY_SCENE_NAME = "PlayScene";
constexpr int32_t HIGHEST_TIER = 19;

} // namespace

// Splits the stage number into its digits: the last is the stage, the one before it the chapter,
// and the rest the tier, capped at HIGHEST_TIER. 234 gives tier 2, chapter 3, stage 4; 2345 gives
// tier 23, lowered to 19, chapter 4, stage 5. For 0 or less there is no value, and OnCreate then
// leaves the armor constant as it is.
std::optional<float> PantheonGameManager::ArmorConstantOf(int32_t recommendedStage) {
    if (recommendedStage <= 0) return std::nullopt;
    const int tier = std::min(recommendedStage / 100, HIGHEST_TIER);
    const int chapter = (recommendedStage / 10) % 10;
    const int stage = recommendedStage % 10;
    return StageScaling::GetArmorConstant(tier, chapter, stage);
}

void PantheonGameManager::OnCreate() {
    Instance = this;
    // The god is found through the floor, so the floor has to be resolved first. Either may end up
    // null, and the later steps check for that.
    _floor = pantheonData ? pantheonData->tower.GetFloor(SelectedFloor) : nullptr;
    _god = _floor && pantheonData ? pantheonData->FindGod(_floor->boss) : nullptr;
    _timeLimit = pantheonData ? pantheonData->tower.timeLimit : 30.0f;
    if (_floor)
        if (std::optional<float> armor = ArmorConstantOf(_floor->recommendedStage))
            CombatCalculator::SetArmorConstant(*armor);
}

void PantheonGameManager::OnStart() {
    _timeRemaining = _timeLimit;
    _ended = false;
    StartRoutine(SceneRoutine());
}

Routine PantheonGameManager::SceneRoutine() {
    // When the restore fails the routine ends here: no god is spawned and the clock does not
    // start.
    if (!co_await RestoreArenaHero(HERO_WAIT, "[Pantheon] PlayerController not found!",
                                   "[Pantheon] Player initialized from save data."))
        co_return;
    // The way in may have shown the loading overlay; the hero stands ready now.
    if (Ref<LoadingPanel> loading = LoadingPanel::Instance) loading->Hide();
    if (HUDManager* overlay = World::FindFirst<HUDManager>()) overlay->RefreshAutoToggle();
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero) co_return;
    if (playerSpawnPoint) PlaceArenaHero(*hero, *playerSpawnPoint);
    hero->ResetCombatState();
    // Remembered so that OnDestroy unsubscribes from this same hero, whatever Instance holds by
    // then.
    _hero = hero;
    _heroDeath = hero->OnPlayerDied.Subscribe(this, [this] { OnPlayerDied(); });

    // A retreat while the hero was being restored ended the run already.
    if (_ended) co_return;
    SpawnGod();
    // Set even when SpawnGod made no body, so such a run still ends by the clock. Until this point
    // Update does not count down.
    _running = true;
    if (pantheonUI && _floor) pantheonUI->Init(*_floor);
}

std::string_view PantheonGameManager::BossName() const {
    return _god ? std::string_view(_god->bossName) : std::string_view();
}

void PantheonGameManager::SpawnGod() {
    const PantheonBossDataSO* god = _god;
    if (!god) return;
    if (god->bossTemplate.empty()) {
        log::Error(
            "[Pantheon] The boss template of PantheonBossDataSO \"{}\" is not set: it must carry the dungeon enemy "
            "body (DungeonEnemyBase).",
            god->id);
        return;
    }
    const Vec3 at = bossSpawnPoint ? bossSpawnPoint->Position() : ZERO;
    DungeonEnemyBase* body = DungeonEnemyBase::Create(god->bossTemplate, at, NO_ROTATION, nullptr);
    if (!body) {
        log::Error("[Pantheon] The boss template \"{}\" of \"{}\" lacks the DungeonEnemyBase body.", god->bossTemplate,
                   god->id);
        return;
    }
    body->SetIsBoss(true);
    StatGod(*body, *god);
    if (body->agent) body->agent->speed = god->moveSpeed;
    _boss = body;
    _bossDeath = body->OnDied.Subscribe(this, [this](DungeonEnemyBase& dead) { OnBossKilled(dead); });
    if (pantheonUI) pantheonUI->SetBossHP(body, god->bossName);
}

void PantheonGameManager::StatGod(DungeonEnemyBase& body, const PantheonBossDataSO& god) const {
    // A missing floor or a multiplier of 0 or less counts as 1. With 1.5, a god of 1000 HP gets
    // 1500; attack, defenses and penetrations grow alike, while chances, crit damage, life steal
    // and resistances are taken over unscaled.
    const float m = _floor && _floor->statMultiplier > 0.0f ? _floor->statMultiplier : 1.0f;
    body.Init(god.maxHP * m, god.attack * m, god.defense * m, god.magicResist * m);
    body.critChance = god.critChance;
    body.critDamage = god.critDamage;
    body.evasionChance = god.evasionChance;
    body.armorPenetration = god.armorPenetration * m;
    body.magicPenetration = god.magicPenetration * m;
    // Keeps the ignored share between none and all of the defense: 1.4 becomes 1.
    body.defenseIgnorePercent = std::clamp(god.defenseIgnorePercent, 0.0f, 1.0f);
    body.SetCritResist(god.critResist);
    body.SetLifeSteal(god.lifeSteal);
    body.SetResistances(god.resistances);
}

void PantheonGameManager::Update() {
    if (!_running) return;
    _timeRemaining -= Time::Delta();
    // The overlay is told before the clamp below, so its last value can be under 0: 0.010 left
    // less a frame of 0.016 gives -0.006.
    if (pantheonUI) pantheonUI->UpdateTimer(_timeRemaining, _timeLimit);
    if (_timeRemaining <= 0.0f) {
        _timeRemaining = 0.0f;
        OnTimeUp();
    }
}

// The one gate to an ending: the first caller gets true and must finish the run, later ones get
// false and must do nothing. It tests _ended rather than _running, so that a retreat made before
// the fight has started counts too.
bool PantheonGameManager::TakeEnding() {
    if (_ended) return false;
    _running = false;
    _ended = true;
    return true;
}

void PantheonGameManager::OnBossKilled(DungeonEnemyBase&) {
    // The order matters: a death outside the running fight returns before TakeEnding and does not
    // use up the ending.
    if (!_running || !TakeEnding()) return;
    StopAllActivity();
    StartRoutine(SlowMotionThenResult());
}

void PantheonGameManager::OnTimeUp() {
    if (!TakeEnding()) return;
    log::Info("[Pantheon] Time up!");
    StopAllActivity();
    ShowResult(false);
}

void PantheonGameManager::OnPlayerDied() {
    if (!TakeEnding()) return;
    log::Info("[Pantheon] Player defeated.");
    StopAllActivity();
    ShowResult(false);
}

void PantheonGameManager::Retreat() {
    if (!TakeEnding()) return;
    log::Info("[Pantheon] Player retreated.");
    StopAllActivity();
    ShowResult(false);
}

void PantheonGameManager::StopAllActivity() {
    _running = false;
    // Taken from Instance rather than _hero, which is still unset when a retreat comes while the
    // hero is being restored.
    if (Ref<PlayerController> hero = PlayerController::Instance) hero->SetInputLocked(true);
    Ref<DungeonEnemyBase> boss = _boss;
    if (!boss) return;
    // Inside the god's own death this stops only its steps: the dying body goes on with its dissolve.
    StopArenaBody(*boss);
    if (BossSpecialAttackSystem* specials = boss->Owner().Get<BossSpecialAttackSystem>()) specials->StopAllRoutines();
    // A god's mechanic runs sequences of its own (a verdict on its way, a forced detonation): switched off, it drops
    // them, so that nothing lands on the hero once the run is over.
    for (PantheonBossMechanic* mechanic : boss->Owner().GetAll<PantheonBossMechanic>()) mechanic->SetEnabled(false);
    boss->OnDied.Unsubscribe(_bossDeath);
}

Routine PantheonGameManager::SlowMotionThenResult() {
    // A scene that ends within the slow motion stops it, which leaves the next one at full speed.
    co_await DeathSlowMotion(SLOW_MOTION_SCALE, SLOW_MOTION_SECONDS, FIXED_STEP);
    ShowResult(true);
}

void PantheonGameManager::ShowResult(bool success) {
    // Emptied first, so a loss, or a win without a floor to claim, reaches the result screen with
    // no rewards.
    _granted.clear();
    if (success) {
        StartRoutine(ClaimThenShow());
        return;
    }
    if (resultUI) resultUI->Show(false, _floor, _granted);
}

Routine PantheonGameManager::ClaimFloorCo() {
    if (!_floor) co_return;
    // The progress refuses a floor cleared before, and one the tower lacks, without asking the server.
    _granted = co_await PantheonProgress::ClaimFloor(_floor->floor);
}

Routine PantheonGameManager::ClaimThenShow() {
    // The result waits for the claim to finish, so the screen opens with the granted rewards
    // already in hand.
    co_await ClaimFloorCo();
    if (resultUI) resultUI->Show(true, _floor, _granted);
}

void PantheonGameManager::ExitToPlay() {
    PlayerInitHelper::SaveBeforeTransition();
    // The time scale is put back before the load, so that the next scene does not begin at a
    // slowed pace.
    Time::SetScale(1.0f);
    World::LoadScene(std::string(PLAY_SCENE_NAME));
}

void PantheonGameManager::Retry() {
    PlayerInitHelper::SaveBeforeTransition();
    Time::SetScale(1.0f);
    // SelectedFloor is left untouched, and OnCreate reads it to find the floor when the scene is
    // loaded again.
    log::Info("[Pantheon] Retrying floor {}", SelectedFloor);
    World::LoadScene(std::string(SCENE));
}

void PantheonGameManager::OnDestroy() {
    if (Ref<PlayerController> hero = _hero) hero->OnPlayerDied.Unsubscribe(_heroDeath);
    // Cleared only while it still points here, so that a manager which has already taken the slot
    // keeps it.
    if (Instance.Get() == this) Instance.Reset();
}

} // namespace ostras
