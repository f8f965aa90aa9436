/*
 * Runs one arena battle from handover to result. A start-up routine takes the battle from
 * ArenaBattleContext, restores the hero, locks saving, spawns the ghost and waits out the
 * countdown before the fight begins. From then on the clock and the hero's state are checked each
 * frame, while the ghost's death arrives as an event. All of these lead to EndBattle, which acts
 * once because the stored outcome blocks later calls. The result is then submitted, and the first
 * verdict to arrive, the server's or the local fallback, is the one shown.
 */
#include "game/arena/ArenaBattleManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Format.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/arena/ArenaBattleContext.h"
#include "game/arena/ArenaManager.h"
#include "game/arena/ArenaPanelUI.h"
#include "game/arena/ArenaResultUI.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/view/PlayerNamePlate.h"
#include "game/liveops/QuestSystem.h"
#include "game/liveops/TutorialQuestManager.h"
#include "game/modes/ArenaRun.h"
#include "game/progression/TitleSystem.h"
#include "rules/arena/SkillSnapshotHelper.h"
#include "rules/stage/StageScaling.h"

namespace ostras {
namespace {

constexpr std::string_view RESULT_WIN = "win";
constexpr std::string_view RESULT_LOSE = "lose";
// Tiers run from 0 to 11 and stages from 0 to 9, both counted from zero.
constexpr int ARMOR_TOP_TIER = 11;
constexpr int ARMOR_LAST_STAGE = 9;
constexpr int CHAPTERS_PER_TIER = 10;

/// What a ghost fights with when its snapshot's stats are missing or unreadable.
GhostHeroStats GhostStandInStats() {
    return {.maxHP = 100.0f,
            .attack = 10.0f,
            .defense = 5.0f,
            .magicResist = 5.0f,
            .critChance = 0.05f,
            .critDamage = 1.5f,
            .attackSpeed = 1.0f,
            .moveSpeed = 5.0f};
}

// Empty stats fall back silently, unreadable ones with a warning, so a ghost can always be given
// something to fight with.
GhostHeroStats GhostStatsOf(const GhostSnapshot& opponent) {
    if (opponent.heroStats.empty()) return GhostStandInStats();
    Result<GhostHeroStats> stats = json::Read<GhostHeroStats>(opponent.heroStats);
    if (stats) return *stats;
    log::Warning("[ArenaBattle] The opponent's stats are unreadable ({}): fighting with the stand-in stats",
                 stats.error);
    return GhostStandInStats();
}

// Null when there is no save system or it holds no record, so callers check before use. The record
// stays owned by the save system.
PlayerSaveData* BattleRecord() {
    SaveSystem* saves = SaveSystem::Instance.Get();
    return saves ? saves->CurrentData() : nullptr;
}

/// A player's text, shown as typed.
void ShowPlayerText(const Ref<Text>& text, std::string_view words) {
    if (!text) return;
    text->style.markup = false;
    text->SetText(words);
}

// 30 of 120 fills a quarter of the bar. A maximum of zero gives an empty bar instead of a division
// by zero.
void ShowHPShare(const Ref<Image>& bar, float current, float max) {
    if (bar) bar->fillAmount = max > 0.0f ? std::clamp(current / max, 0.0f, 1.0f) : 0.0f;
}

} // namespace

// Rounds up, so 0.2 seconds left still reads "1s" and "0s" appears only once the time is really
// gone.
std::string ArenaBattleManager::TimerText(float remaining) {
    // The ceiling of a value just under zero is -0, which must not print as such.
    const int seconds = remaining > 0.0f ? SaturateCast<int>(std::ceil(remaining)) : 0;
    return std::to_string(seconds) + "s";
}

// A tie counts as a loss: the player has to deal strictly more damage than the opponent.
std::string_view ArenaBattleManager::TimeUpResult(int64_t playerDamage, int64_t opponentDamage) {
    return playerDamage > opponentDamage ? RESULT_WIN : RESULT_LOSE;
}

// Builds the verdict shown when the server sends none: 10 rating up for a win, 5 down for anything
// else, and 20 medals either way.
ArenaBattleResult ArenaBattleManager::FallbackResult(std::string_view result) {
    const bool won = result == RESULT_WIN;
    return {.result = std::string(result), .ratingDelta = won ? 10 : -5, .rewardMedals = 20};
}

Color ArenaBattleManager::TitleColorOf(std::string_view titleColor) {
    return TitleSystem::ColorOfServerText(titleColor);
}

void ArenaBattleManager::OnCreate() {
    Instance = this;
}

void ArenaBattleManager::OnStart() {
    StartRoutine(StartUpRoutine());
}

// The steps depend on their order: the hero is restored before its health is noted, and the ghost
// exists before the countdown ends. Without a battle or a hero it goes back to the play scene
// before saving is locked.
Routine ArenaBattleManager::StartUpRoutine() {
    if (!ArenaBattleContext::Current) {
        log::Error("[ArenaBattle] No battle context — returning to PlayScene");
        co_await WaitSeconds(1.0);
        ReturnToPlayScene();
        co_return;
    }
    _battleId = ArenaBattleContext::Current->battleId;
    _opponent = ArenaBattleContext::Current->opponent;
    log::Info("[ArenaBattle] Init: {} vs {}", _battleId, _opponent->displayName);

    // The restore waits its two frames, and gives up at once when no hero stands in the scene.
    Ref<PlayerController> hero = co_await RestoreArenaHero(0.0, "[ArenaBattle] PlayerController not found",
                                                           "[ArenaBattle] Player restored from save data.");
    if (!hero) {
        ReturnToPlayScene();
        co_return;
    }
    Ref<SaveSystem> saves = SaveSystem::Instance;
    if (const PlayerSaveData* record = BattleRecord()) {
        log::Info("[ArenaBattle] Player stats applied: Lv.{} ATK:{}", record->level, hero->stats.attack);
        SetArmorConstantFromRecord();
    }
    // Nothing is saved from here on: the play scene lets saving go once it has restored itself.
    if (saves) saves->SetArenaLock(true);

    _hero = hero;
    // Noted before the full heal and the forced idle below, because EndBattle puts these values
    // back. Taken later, the health would be the healed one.
    _savedHP = hero->stats.currentHP;
    _savedAutoAttack = hero->autoAttack;
    hero->ForceIdle();
    if (playerSpawnPoint) PlaceArenaHero(*hero, *playerSpawnPoint);
    hero->FullHeal();
    ShowPlayerText(playerNameText, hero->stats.heroName);

    SpawnGhost();
    if (Ref<LoadingPanel> loading = LoadingPanel::Instance) loading->Hide();
    // Through the countdown the clock shows the whole time the fight will have.
    if (timerText) timerText->SetText(TimerText(battleDuration));
    co_await WaitSeconds(COUNTDOWN_SECONDS);
    BeginFight();
}

// Sets the armor constant for the combat calculator from the player's own chapter and stage, not
// the opponent's. Without a record the constant stays as it was.
void ArenaBattleManager::SetArmorConstantFromRecord() {
    const PlayerSaveData* record = BattleRecord();
    if (!record) return;
    // A record's chapter is checked before it picks a tier: a negative one counts as the first.
    const int chapter = std::max(record->chapter, 0);
    // Chapter 25 gives tier 2 and chapter 5 within it. Chapter 130 would give tier 13, is capped
    // at 11, and keeps chapter 0 within the tier.
    const int tier = std::min(chapter / CHAPTERS_PER_TIER, ARMOR_TOP_TIER);
    const int stage = std::clamp(record->stage, 0, ARMOR_LAST_STAGE);
    const float armor = StageScaling::GetArmorConstant(tier, chapter % CHAPTERS_PER_TIER, stage);
    CombatCalculator::SetArmorConstant(armor);
    log::Info("[ArenaBattle] ArmorConstant = {} (from Ch.{}-{})", format::Number(armor, "N0"),
              SaturatingAdd(record->chapter, 1), stage + 1);
}

// Builds the ghost from the snapshot: stats first, then weapon and awakening, then skills if there
// are any. `_ghost` stays empty when creation fails, which the later steps allow for.
void ArenaBattleManager::SpawnGhost() {
    if (!_opponent) return;
    const GhostSnapshot& opponent = *_opponent;
    // The overlay names the opponent even when its ghost cannot be made.
    ShowPlayerText(opponentNameText, opponent.displayName + " Lv." + std::to_string(opponent.level));
    const Vec3 at = opponentSpawnPoint ? opponentSpawnPoint->Position() : ZERO;
    const Quat facing = opponentSpawnPoint ? opponentSpawnPoint->Rotation() : NO_ROTATION;
    GhostPlayerAI* ghost = GhostPlayerAI::Create(at, facing);
    if (!ghost) {
        // The clock still decides a battle without an opponent, and the player leaves through the result.
        log::Warning("[ArenaBattle] The opponent could not be made: the ghost's figure is missing from the content");
        return;
    }
    ghost->Init(GhostStatsOf(opponent), opponent.displayName, opponent.level);
    ghost->ApplySnapshot(opponent.weaponType, opponent.weaponAffinity, opponent.awakeningSnapshot);
    if (!opponent.skillSnapshot.empty()) {
        if (Result<SkillSnapshotHelper> skills = json::Read<SkillSnapshotHelper>(opponent.skillSnapshot)) {
            if (skills->passiveRanks) ghost->ApplyPassiveRanks(*skills->passiveRanks);
            ghost->ApplySkillLevels(skills->activeSkillLevels, skills->staffSkillLevels, skills->scytheSkillLevels);
            ghost->ApplyEquippedSkills(skills->swordEquippedSkills, skills->staffEquippedSkills,
                                       skills->scytheEquippedSkills);
        } else {
            log::Warning("[ArenaBattle] The opponent's skills are unreadable ({}): skipped", skills.error);
        }
    }
    _ghost = ghost;
    _ghostDamage = ghost->OnDamageTaken.Subscribe(this, [this](float amount) {
        // A bleed the hero left on the ghost ticks on after the end, but the totals stay as they were submitted.
        if (!_outcome) _playerDamageDealt = SaturatingAdd(_playerDamageDealt, SaturateCast<int64_t>(amount));
    });
    // Subscribed as soon as the ghost is set up, since it can die during the countdown. Both
    // subscriptions are kept so that OnDestroy can end them.
    _ghostDeath = ghost->OnDeath.Subscribe(this, [this] { OnGhostDied(); });
    BindGhostPlate(*ghost);
}

// Needs `_opponent` to be set, which SpawnGhost has checked. A copy without a name plate is
// destroyed at once so that it does not linger in the scene.
void ArenaBattleManager::BindGhostPlate(GhostPlayerAI& ghost) {
    if (!ghostNamePlateTemplate) return;
    Object& copy = ghostNamePlateTemplate();
    PlayerNamePlate* plate = copy.Get<PlayerNamePlate>();
    if (!plate) {
        log::Warning("[ArenaBattle] The opponent's name plate template has no PlayerNamePlate");
        Destroy(copy);
        return;
    }
    plate->BindToGhost(ghost, _opponent->displayName, _opponent->title, TitleColorOf(_opponent->titleColor));
    _ghostPlate = plate;
}

// Starts the clock and zeroes both totals, so damage dealt during the countdown does not count. A
// death during the countdown does, and is settled at the end of this method.
void ArenaBattleManager::BeginFight() {
    _playerDamageDealt = 0;
    _opponentDamageDealt = 0;
    _battleActive = true;
    _submitted = false;
    _timer = battleDuration;
    if (Ref<PlayerController> hero = _hero) {
        hero->UnForceIdle();
        hero->SetInputLocked(false);
    }
    if (godTransformButton) {
        const PlayerSaveData* record = BattleRecord();
        // The rank must be above GOD_FORM_RANK; a rank equal to it leaves the button hidden.
        godTransformButton->SetActive(record && record->awakeningData &&
                                      record->awakeningData->rankIndex > GOD_FORM_RANK);
    }
    log::Info("[ArenaBattle] FIGHT!");

    std::optional<std::string> early = std::move(_queuedResult);
    // A moved-from optional still holds a value, so it is emptied explicitly.
    _queuedResult.reset();
    const Ref<GhostPlayerAI> ghost = _ghost;
    const Ref<PlayerController> hero = _hero;
    // A win already queued or a dead ghost is looked at before the hero, so if both fell during
    // the countdown the player wins.
    if (!early && ghost && ghost->IsDead()) early = std::string(RESULT_WIN);
    if (!early && (!hero || hero->IsDead())) early = std::string(RESULT_LOSE);
    if (!early) return;
    log::Info("[ArenaBattle] Battle decided during countdown → {}", *early);
    EndBattle(*early);
}

// Does nothing outside the fight. The clock and health bars are refreshed before the end is
// checked, so they show the values that decided it.
void ArenaBattleManager::Update() {
    if (!_battleActive) return;
    _timer -= Time::Delta();
    if (timerText) {
        timerText->SetText(TimerText(_timer));
        timerText->color = _timer > TIMER_WARNING_SECONDS ? WHITE : TIMER_WARNING_COLOR;
    }
    const Ref<PlayerController> hero = _hero;
    if (hero) ShowHPShare(playerHPBar, hero->stats.currentHP, hero->stats.maxHP);
    if (const Ref<GhostPlayerAI> ghost = _ghost) {
        ShowHPShare(opponentHPBar, ghost->CurrentHP(), ghost->MaxHP());
        if (opponentHPText)
            opponentHPText->SetText(NumberFormatter::Format(ghost->CurrentHP()) + "/" +
                                    NumberFormatter::Format(ghost->MaxHP()));
    } else {
        ShowHPShare(opponentHPBar, 0.0f, 0.0f);
    }
    // Checked before the clock: a hero who dies in the frame the time runs out loses, whatever the
    // damage totals. A hero that no longer exists counts as defeated.
    if (!hero || hero->IsDead()) {
        log::Info("[ArenaBattle] Player defeated — LOSE");
        EndBattle(RESULT_LOSE);
    } else if (_timer <= 0.0f) {
        OnTimeUp();
    }
}

void ArenaBattleManager::OnTimeUp() {
    const std::string_view result = TimeUpResult(_playerDamageDealt, _opponentDamageDealt);
    log::Info("[ArenaBattle] Time up — Player:{} vs Ghost:{} → {}", _playerDamageDealt, _opponentDamageDealt, result);
    EndBattle(result);
}

// During the fight this ends the battle at once. Before it, the win is queued for BeginFight, and
// after an outcome the death is ignored.
void ArenaBattleManager::OnGhostDied() {
    if (_battleActive) {
        log::Info("[ArenaBattle] Ghost defeated — WIN");
        EndBattle(RESULT_WIN);
    } else if (!_outcome) {
        log::Info("[ArenaBattle] Ghost died before FIGHT — result queued: WIN");
        _queuedResult = std::string(RESULT_WIN);
    }
}

// Adds to the total compared at time up and submitted with the result. Hits after the outcome are
// dropped, as they are for the player's total.
void ArenaBattleManager::RecordOpponentDamage(float damage) {
    if (_outcome) return;
    _opponentDamageDealt = SaturatingAdd(_opponentDamageDealt, SaturateCast<int64_t>(damage));
}

// Settles the battle, restores the hero, submits the result and reports quest progress. Quests
// advance on a loss as well as on a win.
void ArenaBattleManager::EndBattle(std::string_view result) {
    if (_outcome) return;
    _battleActive = false;
    // Set before anything below runs, so a death or a hit caused by the clean-up can neither
    // change the result nor the totals.
    _outcome = std::string(result);
    if (godTransformButton) godTransformButton->SetActive(false);
    if (Ref<PlayerController> hero = _hero) {
        hero->autoAttack = false;
        hero->ForceIdle();
        // Undoes the full heal from the start. The event is raised afterwards because writing the
        // field directly tells no listener.
        hero->stats.currentHP = _savedHP;
        hero->autoAttack = _savedAutoAttack;
        hero->OnHealthChanged.Raise(hero->stats.currentHP, hero->stats.maxHP);
    }
    if (Ref<GhostPlayerAI> ghost = _ghost) ghost->StopFighting();
    Submit();
    if (Ref<QuestSystem> quests = QuestSystem::Instance) {
        quests->AddProgress("d_arena", 1);
        quests->AddProgress("w_arena", 1);
    }
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance)
        tutorial->ReportEvent(TutorialEvent::ArenaBattle, 1);
}

// Sends the result once per fight. Without an ArenaManager there is nobody to send it to, so the
// player goes straight back to the play scene.
void ArenaBattleManager::Submit() {
    if (_submitted) return;
    _submitted = true;
    // The last frame can take the timer below zero. With 60 seconds and a timer of -0.02, this
    // gives 60, not 60.02.
    const float duration = battleDuration - std::max(_timer, 0.0f);
    Ref<ArenaManager> arena = ArenaManager::Instance;
    if (!arena) {
        log::Warning("[ArenaBattle] ArenaManager not found");
        ReturnToPlayScene();
        return;
    }
    Ref<ArenaBattleManager> self = this;
    arena->SubmitResult(_battleId, _outcome.value_or(std::string(RESULT_LOSE)), _playerDamageDealt,
                        _opponentDamageDealt, duration, [self](const ArenaBattleResult& reply) {
                            if (self) self->ShowResult(reply);
                        });
    // The reply may already have come inside the call above; the wait sign must not then cover the
    // result.
    if (resultWait && !_resultShown) resultWait->SetActive(true);
    StartRoutine(FallbackRoutine());
}

// Waits for the server's reply, then shows a local verdict if no result is on screen yet. A reply
// that comes later is ignored by ShowResult.
Routine ArenaBattleManager::FallbackRoutine() {
    co_await WaitSeconds(FALLBACK_SECONDS);
    if (_resultShown || !resultUI) co_return;
    log::Info("[ArenaBattle] No verdict from the server: showing the local result");
    ShowResult(FallbackResult(_outcome.value_or(std::string(RESULT_LOSE))));
}

// The first result shown stays. The flag is set only when there is a screen to show it on.
void ArenaBattleManager::ShowResult(const ArenaBattleResult& result) {
    Ref<ArenaResultUI> screen = resultUI;
    if (_resultShown || !screen) return;
    _resultShown = true;
    if (resultWait) resultWait->SetActive(false);
    screen->Show(result, _playerDamageDealt, _opponentDamageDealt);
}

// Several paths lead here, and the flag lets only the first load the scene.
void ArenaBattleManager::ReturnToPlayScene() {
    if (_leaving) return;
    _leaving = true;
    LoadPlayScene();
}

void ArenaBattleManager::LoadPlayScene() {
    // Set before the load is requested, so the flag is in place when the play scene comes up.
    ArenaPanelUI::OpenOnPlaySceneLoad = true;
    if (Ref<LoadingPanel> loading = LoadingPanel::Instance) loading->Show("Returning...");
    World::LoadScene(std::string(PLAY_SCENE));
}

// Writes the tutorial's progress into the record in memory, without asking for a save.
void ArenaBattleManager::KeepTutorialInRecord() {
    PlayerSaveData* record = BattleRecord();
    if (!record) return;
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance) tutorial->WriteToSave(record);
}

// Releases what the battle left outside this object: the handed-over context, the ghost's
// subscriptions and the name plate. The subscriptions call into this object, so they must not
// outlive it.
void ArenaBattleManager::OnDestroy() {
    ArenaBattleContext::Current.reset();
    if (Ref<GhostPlayerAI> ghost = _ghost) {
        ghost->OnDamageTaken.Unsubscribe(_ghostDamage);
        ghost->OnDeath.Unsubscribe(_ghostDeath);
    }
    if (PlayerNamePlate* plate = _ghostPlate.Get()) Destroy(plate->Owner());
    // The tutorial's save of its count was refused under the lock; the play scene restores from the record.
    KeepTutorialInRecord();
    // Cleared only if it still points here, so a manager that has since taken the place keeps it.
    if (Instance.Get() == this) Instance.Reset();
}

} // namespace ostras
