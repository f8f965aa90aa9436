/*
 * Keeps the local copy of quest counters, claim marks and points, and changes it by gameplay
 * progress, period resets, claims, a server sync and a restore. A claim is checked against local
 * state, put in _inFlight, and settled in a routine whose callback marks it and mirrors the
 * reward; the routine then raises OnQuestChanged, saves and answers the caller. Restoring from a
 * record must put the reset dates back before CheckReset runs, because those dates alone decide
 * whether a period starts afresh. Two flags steer saving: _isLoadingFromSave silences it during a
 * restore, and _claimBatch holds back the upload until the batch ends.
 */
#include "game/liveops/QuestSystem.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "game/frame/GameTime.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/items/ItemManager.h"
#include "game/progression/ShrineSystem.h"

namespace ostras {
namespace {

// The claim and sync entry points default their callback to an empty function, and calling an
// empty std::function throws, hence the test.
void AnswerQuest(const std::function<void(bool)>& onResult, bool paid) {
    if (onResult) onResult(paid);
}

// These three are balances, which ApplyClaimReply sets from the reply, so they must not also be
// added as inventory items.
bool IsQuestWalletId(std::string_view itemId) {
    return itemId == "gold" || itemId == "diamond" || itemId == "crystal";
}

bool QuestHolds(const std::vector<std::string>& keys, std::string_view key) {
    return std::ranges::find(keys, key) != keys.end();
}

// Keeps the list free of duplicates while preserving claim order, so marking the same key twice is
// harmless.
void MarkQuest(std::vector<std::string>& keys, std::string_view key) {
    if (!QuestHolds(keys, key)) keys.emplace_back(key);
}

/// The server's answer that it paid this before: a 409 with its own text, not the 409 of a taken-over upload.
bool QuestPaidBefore(const HttpReply& reply) {
    if (reply.Status() != 409) return false;
    return ServerManager::RefusalError(reply.Text()) == QUEST_ALREADY_CLAIMED;
}

// ResetPeriod tells the two periods' milestone marks apart by this prefix, as both kinds share one
// list.
std::string_view QuestPrefixOf(QuestType type) {
    return type == QuestType::Weekly ? QuestSystem::WEEKLY_MILESTONE_PREFIX : QuestSystem::DAILY_MILESTONE_PREFIX;
}

} // namespace

void QuestSystem::OnCreate() {
    // A second holder's quests would take the counting over and then die with their holder.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        // Leaving here keeps the duplicate from taking Instance or subscribing to the sign-out.
        return;
    }
    Instance = this;
    // What was counted belongs to the account: the next one on the device starts from its own record.
    CirrelAuthManager::SignedOut().Subscribe(this, [this] {
        _progress.clear();
        _claimedQuests.clear();
        _claimedMilestones.clear();
        // The routines stopped below never reach their own erase, so a key left here would block
        // that claim for the next account.
        _inFlight.clear();
        _dailyPoints = _weeklyPoints = 0;
        _dailyResetDate.clear();
        _weeklyResetDate.clear();
        // Cleared directly rather than through EndClaimBatch, which would save; a later
        // EndClaimBatch then finds no batch and does nothing.
        _claimBatch = false;
        StopAllRoutines();
        OnQuestChanged.Raise();
    });
}

void QuestSystem::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the system that stays.
    if (Instance.Get() == this) Instance.Reset();
}

// Queries

int32_t QuestSystem::GetProgress(std::string_view questId) const {
    auto found = _progress.find(questId);
    return found == _progress.end() ? 0 : found->second;
}

// An id with no definition is never complete, whatever its counter holds, so CanClaim refuses it
// too.
bool QuestSystem::IsComplete(std::string_view questId) const {
    std::optional<QuestDef> quest = FindQuest(questId);
    return quest && GetProgress(questId) >= quest->targetCount;
}

bool QuestSystem::IsClaimed(std::string_view questId) const {
    return QuestHolds(_claimedQuests, questId);
}

bool QuestSystem::CanClaim(std::string_view questId) const {
    return IsComplete(questId) && !IsClaimed(questId);
}

bool QuestSystem::IsMilestoneClaimed(QuestType type, int32_t threshold) const {
    return QuestHolds(_claimedMilestones, MilestoneKey(type, threshold));
}

// Compares points only and does not ask whether the threshold belongs to a milestone;
// ClaimMilestone checks that separately.
bool QuestSystem::CanClaimMilestone(QuestType type, int32_t threshold) const {
    return PointsOf(type) >= threshold && !IsMilestoneClaimed(type, threshold);
}

std::vector<MilestoneReward> QuestSystem::DefaultDailyMilestones() {
    std::span<const MilestoneReward> defaults = DefaultMilestones(QuestType::Daily);
    return {defaults.begin(), defaults.end()};
}

std::vector<MilestoneReward> QuestSystem::DefaultWeeklyMilestones() {
    std::span<const MilestoneReward> defaults = DefaultMilestones(QuestType::Weekly);
    return {defaults.begin(), defaults.end()};
}

// A designer's list replaces the defaults whole and is never merged with them. The result is a
// fresh copy, so callers must not keep references into it past its lifetime.
std::vector<MilestoneReward> QuestSystem::MilestonesOf(QuestType type) const {
    const std::vector<MilestoneReward>& own = type == QuestType::Daily ? dailyMilestones : weeklyMilestones;
    if (!own.empty()) return own;
    return type == QuestType::Daily ? DefaultDailyMilestones() : DefaultWeeklyMilestones();
}

std::vector<MilestoneReward> QuestSystem::DailyMilestones() const {
    return MilestonesOf(QuestType::Daily);
}

std::vector<MilestoneReward> QuestSystem::WeeklyMilestones() const {
    return MilestonesOf(QuestType::Weekly);
}

bool QuestSystem::HasClaimable(QuestType type) const {
    for (const QuestDef& quest : QuestsOf(type))
        if (CanClaim(quest.id)) return true;
    for (const MilestoneReward& milestone : MilestonesOf(type))
        if (CanClaimMilestone(type, milestone.pointThreshold)) return true;
    return false;
}

std::string QuestSystem::TodayKey() {
    return QuestDayKey(GameTime::Now());
}

std::string QuestSystem::ThisWeekKey() {
    return QuestWeekKey(GameTime::Now());
}

// Progress

void QuestSystem::AddProgress(const std::string& questId, int32_t amount) {
    if (amount <= 0) return;
    // The entry is created even when the id has no definition, in which case it stays at its
    // present value. The reference remains valid because map nodes do not move.
    int32_t& counter = _progress.try_emplace(questId, 0).first->second;
    std::optional<QuestDef> quest = FindQuest(questId);
    // A full counter stops here, so further events cause no redraw and no save. Below the target
    // the sum is capped: with a target of 5, a counter of 4 and an amount of 3, min(7, 5) leaves
    // 5.
    if (!quest || counter >= quest->targetCount) return;
    // Both are below the target here, so the sum is taken in 64 bits only to stay clear of overflow.
    counter = static_cast<int32_t>(std::min<int64_t>(int64_t{counter} + amount, quest->targetCount));
    OnQuestChanged.Raise();
    SaveSoon();
}

// Writes the state into the current record and saves it without asking for a sync, since progress
// can arrive often.
void QuestSystem::SaveSoon() {
    if (_isLoadingFromSave) return;
    Ref<SaveSystem> saves = SaveSystem::Instance;
    if (!saves) return;
    PlayerInitHelper::WriteToSave(saves->CurrentData());
    saves->Save();
}

void QuestSystem::SaveNow() {
    // During a restore the state came from the record itself, so nothing is written back.
    if (_isLoadingFromSave) return;
    Ref<SaveSystem> saves = SaveSystem::Instance;
    if (!saves) return;
    PlayerInitHelper::WriteToSave(saves->CurrentData());
    // Inside a batch each claim is still saved, but the sync is left to EndClaimBatch.
    if (_claimBatch) {
        saves->Save();
    } else {
        saves->SaveAndSync();
    }
}

void QuestSystem::EndClaimBatch() {
    if (!_claimBatch) return;
    // The flag must drop before SaveNow, or SaveNow would take the batch branch and skip the sync.
    _claimBatch = false;
    SaveNow();
}

// Resets

void QuestSystem::CheckReset() {
    bool reset = false;
    const std::string today = TodayKey();
    // The test is for difference, not for later, so an empty date or an earlier day also starts a
    // new period.
    if (_dailyResetDate != today) {
        const std::string previous = _dailyResetDate;
        // The reset must come before the login is counted, as it erases the d_login counter.
        ResetDaily();
        _dailyResetDate = today;
        AddProgress("d_login", 1);
        // With a record from yesterday in the same week, w_login goes from 3 to 4. If the week
        // turned as well, ResetWeekly below erases this step and the weekly branch counts 1. On an
        // empty record this line is skipped and the weekly branch alone counts the login, so one
        // day never counts twice.
        if (!previous.empty()) AddProgress("w_login", 1);
        // A shrine still blessing the hero counts for the new day too.
        if (const ShrineSystem* shrine = ShrineSystem::Instance.Get(); shrine && shrine->IsActive())
            AddProgress("d_shrine", 1);
        reset = true;
    }
    const std::string week = ThisWeekKey();
    if (_weeklyResetDate != week) {
        ResetWeekly();
        _weeklyResetDate = week;
        AddProgress("w_login", 1);
        reset = true;
    }
    if (!reset) return;
    log::Info("[Quest] New period: day {}, week of {}", _dailyResetDate, _weeklyResetDate);
    OnQuestChanged.Raise();
    SaveNow();
}

// Works from the period's quest definitions, so the other period's counters and marks are
// untouched. The caller sets the new reset date.
void QuestSystem::ResetPeriod(QuestType type) {
    for (const QuestDef& quest : QuestsOf(type)) {
        _progress.erase(std::string(quest.id));
        std::erase(_claimedQuests, quest.id);
    }
    const std::string_view prefix = QuestPrefixOf(type);
    std::erase_if(_claimedMilestones, [prefix](const std::string& key) { return key.starts_with(prefix); });
    (type == QuestType::Daily ? _dailyPoints : _weeklyPoints) = 0;
}

// Claims

void QuestSystem::ClaimQuest(const std::string& questId, std::function<void(bool)> onResult) {
    if (!CanClaim(questId) || _inFlight.contains(questId) || !FindQuest(questId) || !CirrelAuthManager::Instance) {
        AnswerQuest(onResult, false);
        return;
    }
    // Entered before the routine starts, so a second call for the same quest is refused from this
    // moment until the routine erases it.
    _inFlight.insert(questId);
    StartRoutine(ClaimQuestRoutine(questId, std::move(onResult)));
}

void QuestSystem::ClaimMilestone(QuestType type, int32_t threshold, std::function<void(bool)> onResult) {
    const std::string key = MilestoneKey(type, threshold);
    // FindMilestone must succeed here because the routine dereferences its result without testing
    // it again.
    if (!CanClaimMilestone(type, threshold) || !FindMilestone(MilestonesOf(type), threshold) ||
        _inFlight.contains(key) || !CirrelAuthManager::Instance) {
        AnswerQuest(onResult, false);
        return;
    }
    _inFlight.insert(key);
    StartRoutine(ClaimMilestoneRoutine(type, threshold, std::move(onResult)));
}

// The reply must carry all three balances, as they are dereferenced here. The item named by the
// server wins; the quest's or milestone's own reward is used only when the reply names none.
void QuestSystem::ApplyClaimReply(const QuestClaimResponse& reply, const std::string& fallbackItem,
                                  int64_t fallbackQty) {
    Settlement::ApplyBalances(*reply.gold, *reply.diamond, *reply.crystal, "Quest claim");
    if (!reply.grantedItemId.empty()) {
        MirrorItemReward(reply.grantedItemId, reply.grantedQuantity);
    } else {
        MirrorItemReward(fallbackItem, fallbackQty);
    }
}

// Adds to the local inventory what the server has already granted. Wallet ids stop at the first
// test because the balances were just applied, so a diamond reward is not counted twice.
void QuestSystem::MirrorItemReward(const std::string& itemId, int64_t quantity) {
    if (quantity <= 0 || itemId.empty() || IsQuestWalletId(itemId)) return;
    if (Ref<ItemManager> items = ItemManager::Instance) {
        items->AddItem(itemId, quantity);
        return;
    }
    log::Warning(
        "[Quest] ItemManager missing — '{}' x{} was granted on the server but not mirrored locally. It will "
        "be lost on the next save.",
        itemId, quantity);
}

// The id is taken by value because the routine outlives the caller's string while it waits.
Routine QuestSystem::ClaimQuestRoutine(std::string questId, std::function<void(bool)> onResult) {
    const QuestDef quest = *FindQuest(questId);
    bool paid = false;
    Result<std::string> body = json::Write(QuestClaimRequest{.questId = questId});
    ServerReply<QuestClaimResponse> reply = co_await Settlement::Settle<QuestClaimResponse>(
        {.method = HttpMethod::Post,
         .path = std::string(CLAIM_PATH),
         .body = body ? *body : "{}",
         .label = "Quest claim"},
        [this, &quest, &questId, &paid](const QuestClaimResponse& answer) {
            MarkQuest(_claimedQuests, questId);
            (quest.type == QuestType::Daily ? _dailyPoints : _weeklyPoints) += quest.pointReward;
            // Claiming the daily crucible quest is what moves its weekly counterpart forward by
            // one.
            if (questId == "d_crucible") AddProgress("w_crucible", 1);
            ApplyClaimReply(answer, std::string(quest.itemReward), quest.itemRewardQty);
            paid = true;
        });
    // Erased before OnQuestChanged is raised, so listeners that ask IsClaiming no longer see this
    // claim as waiting.
    _inFlight.erase(questId);
    if (paid) {
        log::Info("[Quest] Claimed {}", questId);
        OnQuestChanged.Raise();
        SaveNow();
    } else if (QuestPaidBefore(reply.http)) {
        log::Info("[Quest] {} was already claimed", questId);
        // Only the mark is set: no points are added and no item is mirrored, and the caller is
        // answered false.
        MarkQuest(_claimedQuests, questId);
        OnQuestChanged.Raise();
        SaveNow();
    } else {
        log::Warning("[Quest] Claim of {} failed: {}", questId, reply.error);
        OnQuestChanged.Raise();
    }
    AnswerQuest(onResult, paid);
}

Routine QuestSystem::ClaimMilestoneRoutine(QuestType type, int32_t threshold, std::function<void(bool)> onResult) {
    // Copied out of the temporary list, so the values survive the wait even if the designer's list
    // changes meanwhile.
    const MilestoneReward milestone = *FindMilestone(MilestonesOf(type), threshold);
    const std::string key = MilestoneKey(type, threshold);
    bool paid = false;
    Result<std::string> body =
        json::Write(QuestMilestoneClaimRequest{.type = std::string(QuestTypeName(type)), .threshold = threshold});
    ServerReply<QuestClaimResponse> reply = co_await Settlement::Settle<QuestClaimResponse>(
        {.method = HttpMethod::Post,
         .path = std::string(CLAIM_MILESTONE_PATH),
         .body = body ? *body : "{}",
         .label = "Milestone claim"},
        [this, &milestone, &key, &paid](const QuestClaimResponse& answer) {
            // Unlike a quest claim, this leaves the period's points alone, so other reached
            // milestones stay claimable.
            MarkQuest(_claimedMilestones, key);
            ApplyClaimReply(answer, milestone.itemId, milestone.quantity);
            paid = true;
        });
    _inFlight.erase(key);
    if (paid) {
        log::Info("[Quest] Claimed milestone {}", key);
        OnQuestChanged.Raise();
        SaveNow();
    } else if (QuestPaidBefore(reply.http)) {
        log::Info("[Quest] Milestone {} was already claimed", key);
        MarkQuest(_claimedMilestones, key);
        OnQuestChanged.Raise();
        SaveNow();
    } else {
        log::Warning("[Quest] Claim of milestone {} failed: {}", key, reply.error);
        OnQuestChanged.Raise();
    }
    AnswerQuest(onResult, paid);
}

void QuestSystem::SyncClaimsFromServer(std::function<void(bool)> onResult) {
    if (!CirrelAuthManager::Instance) {
        AnswerQuest(onResult, false);
        return;
    }
    StartRoutine(SyncClaimsRoutine(std::move(onResult)));
}

Routine QuestSystem::SyncClaimsRoutine(std::function<void(bool)> onResult) {
    ServerReply<QuestClaimsResponse> reply = co_await ServerManager::Get<QuestClaimsResponse>(std::string(CLAIMS_PATH));
    // On failure the local marks and points stay as they were, which is why nothing is cleared
    // before this point.
    if (!reply) {
        if (!reply.http.Succeeded())
            log::Warning("[Quest] Could not reconcile claims with the server; keeping the local list.");
        AnswerQuest(onResult, false);
        co_return;
    }
    // The server's answer replaces the local marks rather than merging with them; the progress
    // counters are not touched.
    _claimedQuests.clear();
    _claimedMilestones.clear();
    // Each server list mixes quest ids and milestone keys. In the daily list a key starting with
    // "d_ms_" goes to the milestones, while "d_login" goes to the quests.
    const auto take = [this](const std::vector<std::string>& keys, std::string_view prefix) {
        for (const std::string& key : keys) {
            if (key.empty()) continue;
            MarkQuest(key.starts_with(prefix) ? _claimedMilestones : _claimedQuests, key);
        }
    };
    take(reply->daily, DAILY_MILESTONE_PREFIX);
    take(reply->weekly, WEEKLY_MILESTONE_PREFIX);
    _dailyPoints = reply->dailyPoints;
    _weeklyPoints = reply->weeklyPoints;
    OnQuestChanged.Raise();
    AnswerQuest(onResult, true);
}

// Store and restore

QuestSaveData QuestSystem::ToSaveData() const {
    QuestSaveData data{.dailyResetDate = _dailyResetDate,
                       .weeklyResetDate = _weeklyResetDate,
                       .claimedQuests = _claimedQuests,
                       .claimedMilestones = _claimedMilestones,
                       .dailyPoints = _dailyPoints,
                       .weeklyPoints = _weeklyPoints};
    // Keys and values go into two parallel lists, where equal positions belong together;
    // FromSaveData pairs them up again by index.
    for (const auto& [id, counter] : _progress) {
        data.progressKeys.push_back(id);
        data.progressValues.push_back(counter);
    }
    return data;
}

void QuestSystem::FromSaveData(const std::optional<QuestSaveData>& data) {
    _progress.clear();
    _claimedQuests.clear();
    _claimedMilestones.clear();
    if (!data) {
        _dailyPoints = _weeklyPoints = 0;
        _dailyResetDate.clear();
        _weeklyResetDate.clear();
        // Both dates are empty now, so both periods start afresh. The loading flag is not set on
        // this path, so the new state is saved.
        CheckReset();
        return;
    }
    _dailyResetDate = data->dailyResetDate;
    _weeklyResetDate = data->weeklyResetDate;
    _dailyPoints = data->dailyPoints;
    _weeklyPoints = data->weeklyPoints;
    // If the lists differ in length, the surplus is ignored: 5 keys with 4 values restore 4
    // counters.
    const size_t pairs = std::min(data->progressKeys.size(), data->progressValues.size());
    for (size_t i = 0; i < pairs; ++i) _progress[data->progressKeys[i]] = data->progressValues[i];
    // Going through MarkQuest drops any repeated entries in the record while keeping their order.
    for (const std::string& id : data->claimedQuests) MarkQuest(_claimedQuests, id);
    for (const std::string& key : data->claimedMilestones) MarkQuest(_claimedMilestones, key);
    // Holds back the saves that CheckReset and its AddProgress calls would make while the record
    // is being restored.
    _isLoadingFromSave = true;
    CheckReset();
    _isLoadingFromSave = false;
    // CheckReset raises the event only when a period turned, so it is raised here for the restored
    // state in any case.
    OnQuestChanged.Raise();
}

} // namespace ostras
