/*
 * Runs a boss fight as a small state machine. StartBossFight stores the pointers and asks the
 * spawner for bosses, but the clock and the win check stay idle until RegisterBoss sets
 * `_bossActive`. From then on Update, or the hero's death, leads to Victory or Defeat, and both
 * pass through Decide. After a win a coroutine shows the popup and sends the claim, whose reply
 * sets `_rewardSettled`. The popup's actions read that flag to choose between advancing and
 * staying, and every fight they start goes back through StartBossFight.
 */
#include "game/stage/BossStageManager.h"

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/Settlement.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemManager.h"
#include "game/stage/BossArena.h"
#include "game/stage/BossStageUI.h"
#include "game/stage/EnemyAI.h"
#include "game/stage/EnemySpawner.h"
#include "game/stage/HUDManager.h"
#include "game/stage/StageManager.h"
#include "rules/stage/BossPayTables.h"

namespace ostras {
namespace {

HUDManager* Overlay() {
    return World::FindFirst<HUDManager>(true);
}

/// The pointers after this stage: the next stage, or the next chapter's first.
std::pair<int, int> StageAfter(int chapter, int stage) {
    ++stage;
    Ref<StageManager> stages = StageManager::Instance;
    const ChapterDataSO* data = stages ? stages->CurrentChapterData() : nullptr;
    if (data && stage >= data->totalStages) return {chapter + 1, 0};
    return {chapter, stage};
}

} // namespace

bool BossStageManager::DamageLocked() {
    Ref<BossStageManager> fight = Instance;
    return fight && fight->_outcome != BossOutcome::None;
}

void BossStageManager::OnCreate() {
    Instance = this;
}

// Slow motion changes global time settings, and a component destroyed in the middle of it would
// not reach the lines of VictoryRoutine that put them back.
void BossStageManager::OnDestroy() {
    UnsubscribeFromHero();
    Time::SetScale(1.0f);
    Time::SetFixedDelta(FIXED_STEP);
}

void BossStageManager::StartBoss() {
    Ref<SaveSystem> saves = SaveSystem::Instance;
    const PlayerSaveData* record = saves ? saves->CurrentData() : nullptr;
    if (record) StartBossFight(record->chapter, record->stage);
}

void BossStageManager::StartBossFight(int chapter, int stage) {
    Ref<PlayerController> hero = PlayerController::Instance;
    // This test comes before any field is written, so a refused fight leaves the stored pointers
    // and outcome as they were.
    if (hero && hero->IsDead()) {
        // A boss challenged while the hero waits to respawn would be cleared by the respawn, a win for nothing.
        log::Info("[BossStage] the hero is down — the boss fight waits until they stand again.");
        if (Ref<StageManager> stages = StageManager::Instance) stages->EndBossFight();
        if (HUDManager* overlay = Overlay()) overlay->OnBossExit();
        return;
    }
    _bossChapter = chapter;
    _bossStage = stage;
    // Going back to None also lifts the damage lock left by the previous decision; OnRetry relies
    // on this, as it does not clear the outcome itself.
    _outcome = BossOutcome::None;
    if (HUDManager* overlay = Overlay()) overlay->OnBossReset();
    if (hero) hero->SetLastHitBoss(nullptr);

    Ref<StageManager> stages = StageManager::Instance;
    const ChapterDataSO* data = stages ? stages->CurrentChapterData() : nullptr;
    if (!data) return;
    const StageMultipliers mults = data->GetStageMultipliers(stage);
    std::optional<std::vector<EnemyRef>> bosses = data->GetBossTemplates(stage);
    if (!bosses || bosses->empty()) return;
    // With several bosses the first template stands for the whole fight: the popup's pay is worked
    // out from it, unless RegisterBoss replaces it.
    _currentBossData = bosses->front();
    // Kept from the start of the fight, so that the popup later shows pay for the multiplier this
    // fight was spawned with.
    _lastRewardMult = mults.reward;

    Ref<EnemySpawner> spawner = EnemySpawner::Instance;
    if (!spawner) return;
    if (!spawner->SpawnMultiBoss(*bosses, mults)) {
        log::Warning("[BossStage] no boss of stage {}-{} could be made — back to the map.", chapter + 1, stage + 1);
        if (stages) stages->EndBossFight();
        spawner->StartNewCycle();
        return;
    }
    // The menu closes and the overlay parts hide only once the bosses exist, so a failed spawn has
    // nothing of this to undo.
    if (HUDManager* overlay = Overlay()) overlay->CloseMenu();
    HideOverlayParts();
}

// Called again during a fight, this replaces the tracked boss and restarts the full time limit.
// Dropping the old subscription first keeps one death handler at a time.
void BossStageManager::RegisterBoss(EnemyAI* boss, EnemyRef bossData) {
    _currentBoss = boss;
    _currentBossData = std::move(bossData);
    _bossActive = true;
    _resultShowing = false;
    UnsubscribeFromHero();
    if (Ref<PlayerController> hero = PlayerController::Instance) {
        _subscribedHero = hero;
        _heroDeathSubscription = hero->OnPlayerDied.Subscribe(this, [this] { OnHeroDied(); });
    }
    _fightTimer = bossFightTimeLimit;
    _timerActive = true;
}

void BossStageManager::Update() {
    if (!_bossActive) return;
    Ref<EnemySpawner> spawner = EnemySpawner::Instance;
    // The win is tested before the clock, so a last boss that falls in the frame where time would
    // run out still counts as a victory.
    if (spawner && spawner->AliveCount() == 0) {
        Victory();
        return;
    }
    if (!_timerActive) return;
    _fightTimer -= Time::Delta();
    if (HUDManager* overlay = Overlay()) overlay->SetBossTimer(_fightTimer);
    if (_fightTimer <= 0.0f) {
        _timerActive = false;
        Defeat();
    }
}

// Clearing `_bossActive` makes the decision final: Victory, Defeat and OnHeroDied all test it, so
// whichever comes first wins and a later one does nothing. Setting the outcome turns on
// DamageLocked.
void BossStageManager::Decide(BossOutcome outcome) {
    _bossActive = false;
    _resultShowing = true;
    _outcome = outcome;
    _timerActive = false;
    UnsubscribeFromHero();
    if (Ref<StageManager> stages = StageManager::Instance) stages->EndBossFight();
    if (HUDManager* overlay = Overlay()) overlay->HideBossTimer();
}

void BossStageManager::Victory() {
    if (!_bossActive) return;
    Decide(BossOutcome::Victory);
    // An earlier victory may have left this true, and OnNextStage would then advance before the
    // server had answered for this one.
    _rewardSettled = false;
    // An earlier victory's claim may still be on its way; it runs on, so that what the server paid reaches the
    // wallet, and settles nothing of this one.
    StartRoutine(VictoryRoutine(++_victories));
}

void BossStageManager::Defeat() {
    if (!_bossActive) return;
    Decide(BossOutcome::Defeat);
    if (Ref<EnemySpawner> spawner = EnemySpawner::Instance) {
        for (const Ref<EnemyAI>& boss : spawner->Enemies())
            if (boss && !boss->IsDead()) boss->FreezeInPlace();
    }
    if (Ref<BossStageUI> popup = BossStageUI::Instance) popup->ShowDefeat(resultCountdown);
}

void BossStageManager::OnHeroDied() {
    if (_bossActive) Defeat();
}

// The wait counts real seconds because scaled ones would stretch it: 2 seconds at scale 0.3 would
// last about 6.7. The fixed step shrinks in proportion, 0.3 × 0.02 = 0.006, and both settings are
// put back together.
Routine BossStageManager::VictoryRoutine(uint64_t victory) {
    Time::SetScale(slowMotionScale);
    Time::SetFixedDelta(slowMotionScale * FIXED_STEP);
    co_await WaitRealSeconds(slowMotionDuration);
    Time::SetScale(1.0f);
    Time::SetFixedDelta(FIXED_STEP);
    if (Ref<PlayerController> hero = PlayerController::Instance) hero->ForceIdle();
    // The popup first, so that a claim that fails at once can still say that the win was not recorded.
    ShowVictoryPopup();
    // The pointers go in by value, so the claim still names the boss that was beaten even if
    // another fight has overwritten the fields when the reply arrives.
    if (_currentBossData) co_await ClaimRoutine(victory, _bossChapter, _bossStage);
}

// The rows are worked out locally, before the server has answered, and are for display only; what
// the hero receives is taken from the reply in ClaimRoutine. Gold or EXP of zero gets no row.
void BossStageManager::ShowVictoryPopup() {
    Ref<BossStageUI> popup = BossStageUI::Instance;
    if (!popup) return;
    Ref<StageManager> stages = StageManager::Instance;
    const ChapterDataSO* data = stages ? stages->CurrentChapterData() : nullptr;
    const int stage = stages ? stages->CurrentStage() : _bossStage;
    std::vector<BossStageUI::RewardRow> rows;
    if (_currentBossData) {
        BossPayBasis basis = BossPayBasisOf(*_currentBossData, data, stage);
        // Replaces the basis's own multiplier with the one remembered at the start of the fight.
        basis.rewardMult = _lastRewardMult;
        const BossPay pay = BossPayFor(basis);
        if (pay.gold > 0) rows.push_back({.name = "Gold", .amount = pay.gold, .icon = popup->goldIcon});
        if (pay.exp > 0) rows.push_back({.name = "EXP", .amount = pay.exp, .icon = popup->expIcon});
        if (!pay.itemId.empty()) {
            // The player reads the catalogue's name for the drop; the boss's entry may give it an icon of its own.
            const std::shared_ptr<const ItemDatabase> catalogue = ItemDatabase::Shipped();
            const ItemSO* item = catalogue ? catalogue->Get(pay.itemId) : nullptr;
            std::string icon = BossDropIcon(*_currentBossData, pay.itemId);
            if (icon.empty() && item) icon = item->icon;
            rows.push_back({.name = item ? item->itemName : pay.itemId, .amount = pay.amount, .icon = std::move(icon)});
        }
    }
    popup->ShowVictory(rows, resultCountdown, stages && stages->IsMaxStage());
}

Routine BossStageManager::ClaimRoutine(uint64_t victory, int chapter, int stage) {
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    // Without a token no request is sent. `_rewardSettled` stays false, so the popup's next button
    // leads to a refight.
    if (!account || account->IdToken().empty()) {
        log::Warning("[BossStage] no auth token — boss reward not claimed, stage will not advance.");
        Unsettled(victory);
        co_return;
    }
    Result<std::string> body = json::Write(BossClearRequest{.chapter = chapter, .stage = stage});
    if (!body) co_return;
    const int32_t index = BossClearIndex(chapter, stage);
    std::optional<bool> settled;
    ServerReply<BossClearResponse> reply = co_await Settlement::Settle<BossClearResponse>(
        {.method = HttpMethod::Post, .path = "/stage/boss-clear", .body = *std::move(body), .label = "Boss clear"},
        [this, victory, index, &settled](const BossClearResponse& answer) {
            // The server paid: the amounts are the player's, whichever fight is on by now.
            if (answer.paid) {
                Ref<PlayerController> hero = PlayerController::Instance;
                if (hero && answer.gold > 0) hero->AddGold(answer.gold);
                if (hero && answer.exp > 0) hero->AddExp(answer.exp);
                if (!answer.itemId.empty() && answer.amount > 0)
                    if (Ref<ItemManager> items = ItemManager::Instance) {
                        // A piece of equipment goes into the inventory's stacks, anything else into the stock.
                        const ItemSO* item = items->GetItem(answer.itemId);
                        if (item && item->category == ItemCategory::Equipment)
                            items->GrantItem(item, answer.amount);
                        else
                            items->AddItem(answer.itemId, answer.amount);
                    }
            }
            // An unpaid answer still settles when the server's pointer has reached this boss: with
            // index 12, a pointer of 12 or more means it was cleared before, while 11 leaves it
            // unsettled.
            settled = answer.paid || answer.bossCleared >= index;
            // If victory 1 is answered after victory 2 was won, 1 no longer equals `_victories`,
            // so the late reply cannot mark the newer win as settled.
            if (*settled && victory == _victories) _rewardSettled = true;
        });
    if (!reply) {
        // A request that succeeded but gave no usable reply means the body could not be read;
        // anything else is a failed request and logs its error.
        if (reply.http.Succeeded()) {
            log::Warning("[BossStage] unreadable boss-clear response — stage will not advance.");
        } else {
            log::Warning(
                "[BossStage] boss reward request failed ({}) — stage will not advance; the boss must be "
                "fought again.",
                reply.error);
        }
        Unsettled(victory);
        co_return;
    }
    if (!*settled) {
        log::Warning("[BossStage] server owes nothing for stage {} but its pointer is {} — stage will not advance.",
                     index, reply->bossCleared);
        Unsettled(victory);
    }
}

// Both tests are needed: a newer victory changes the counter, whereas leaving the popup changes
// only the outcome and keeps the counter.
void BossStageManager::Unsettled(uint64_t victory) {
    // A claim of a victory that is no longer on screen has nothing left to tell.
    if (victory != _victories || _outcome != BossOutcome::Victory) return;
    if (Ref<BossStageUI> popup = BossStageUI::Instance) popup->SetRewardUnsettled();
}

// Leaves `_rewardSettled` and the boss pointers alone, because the callers still read them
// afterwards.
void BossStageManager::CleanupArena() {
    _resultShowing = false;
    _outcome = BossOutcome::None;
    if (Ref<BossArena> arena = BossArena::Instance) arena->ExitArena();
    RemoveCurrentBoss();
    if (Ref<EnemySpawner> spawner = EnemySpawner::Instance) spawner->ClearAll();
}

void BossStageManager::OnNextStage() {
    CleanupArena();
    if (!_rewardSettled) {
        log::Warning("[BossStage] boss reward never settled — refighting this stage instead of advancing.");
        RefightCurrentStage();
        return;
    }
    // The order matters from here on: StageAfter needs the old chapter's data, and StartBossFight
    // reads the data of the chapter that SetStage selects.
    auto [chapter, stage] = StageAfter(_bossChapter, _bossStage);
    SaveStage(chapter, stage);
    if (Ref<StageManager> stages = StageManager::Instance) stages->SetStage(chapter, stage);
    // Must come before StartBossFight, which turns away a hero who is still dead.
    RestoreHero(true);
    StartBossFight(chapter, stage);
    if (HUDManager* overlay = Overlay()) overlay->OnNextStageBoss();
}

void BossStageManager::RefightCurrentStage() {
    RemoveCurrentBoss();
    if (Ref<EnemySpawner> spawner = EnemySpawner::Instance) spawner->ClearAll();
    RestoreHero(true);
    StartBossFight(_bossChapter, _bossStage);
    if (HUDManager* overlay = Overlay()) overlay->OnNextStageBoss();
}

void BossStageManager::OnExitToMap() {
    // Read before CleanupArena, which resets the outcome to None and would make every exit look
    // like one without a win.
    const bool advanced = _outcome == BossOutcome::Victory && _rewardSettled;
    CleanupArena();
    Ref<StageManager> stages = StageManager::Instance;
    int chapter = _bossChapter;
    int stage = _bossStage;
    // After a defeat, an unsettled win or a win at the last stage, the pointers stay on the boss
    // just fought and are saved unchanged.
    if (advanced && stages && !stages->IsMaxStage()) std::tie(chapter, stage) = StageAfter(chapter, stage);
    SaveStage(chapter, stage);
    if (stages) stages->SetStage(chapter, stage);
    if (HUDManager* overlay = Overlay()) overlay->OnBossExit();
    RestoreHero(false);
    if (stages) stages->ReloadStage();
    RestoreOverlayParts();
}

void BossStageManager::OnRetry() {
    if (Ref<BossArena> arena = BossArena::Instance) arena->ExitArena();
    RemoveCurrentBoss();
    if (Ref<EnemySpawner> spawner = EnemySpawner::Instance) spawner->ClearAll();
    RestoreHero(true);
    StartBossFight(_bossChapter, _bossStage);
}

void BossStageManager::SaveStage(int chapter, int stage) {
    Ref<SaveSystem> saves = SaveSystem::Instance;
    PlayerSaveData* record = saves ? saves->CurrentData() : nullptr;
    if (!record) return;
    record->chapter = chapter;
    record->stage = stage;
    saves->SaveAndSync();
}

void BossStageManager::RestoreHero(bool fullReset) {
    Ref<PlayerController> hero = PlayerController::Instance;
    if (!hero) return;
    if (hero->IsDead()) hero->InstantRespawn();
    if (hero) hero->UnForceIdle();
    if (hero && fullReset) hero->FullReset();
}

// The earlier visibility is recorded only on the first fight since the map. Recording again on a
// next stage or retry would store every part as hidden, and the exit to the map would then bring
// none of them back.
void BossStageManager::HideOverlayParts() {
    if (!_bossUiHidden) {
        _hiddenPrevState.assign(hideOnBossFight.size(), true);
        for (size_t i = 0; i < hideOnBossFight.size(); ++i)
            if (hideOnBossFight[i]) _hiddenPrevState[i] = hideOnBossFight[i]->ActiveSelf();
        _bossUiHidden = true;
    }
    for (Ref<Object>& part : hideOnBossFight)
        if (part) part->SetActive(false);
}

void BossStageManager::RestoreOverlayParts() {
    for (size_t i = 0; i < hideOnBossFight.size(); ++i) {
        if (!hideOnBossFight[i]) continue;
        // A part with no remembered state, such as one added to the list after the recording, is
        // shown.
        hideOnBossFight[i]->SetActive(i < _hiddenPrevState.size() ? _hiddenPrevState[i] : true);
    }
    _bossUiHidden = false;
}

void BossStageManager::RemoveCurrentBoss() {
    if (_currentBoss) Destroy(_currentBoss->Owner());
    _currentBoss.Reset();
}

// Uses the hero stored at subscription rather than the current Instance, which may be a different
// one by now. A second call finds the reference empty and only resets the fields.
void BossStageManager::UnsubscribeFromHero() {
    if (_subscribedHero) _subscribedHero->OnPlayerDied.Unsubscribe(_heroDeathSubscription);
    _subscribedHero.Reset();
    _heroDeathSubscription = 0;
}

} // namespace ostras
