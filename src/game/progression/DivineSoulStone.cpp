/*
 * Turns divine souls into rune shards through a server call and keeps the stone's level,
 * experience and roll count. A feed passes from ConsumeBatch to ConvertRoutine, which has the
 * reply parsed and then applied by ApplyReply before the caller's callback is answered. Showing
 * the rolls is a separate step: PlayFeed queues them and a routine toasts one soul at a time. The
 * level, experience and roll count change only from a reply or from loaded save data.
 */
#include "game/progression/DivineSoulStone.h"

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <utility>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/Settlement.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "game/items/RuneSystem.h"
#include "game/liveops/RewardFeedbackUI.h"
#include "game/liveops/TutorialQuestManager.h"
#include "rules/items/RuneTable.h"

namespace ostras {
namespace {

/// A reply this long (some thousands of souls) is read off the game thread; a shorter one at once, on the frame
/// it came.
constexpr size_t READ_ASIDE_BYTES = 256 * 1024;

// Calling an empty std::function throws, so a feed started without a callback is passed over here.
void AnswerFeed(const DivineSoulStone::ConsumeCallback& onResult, bool success, const std::vector<SoulResult>& souls) {
    if (onResult) onResult(success, souls);
}

} // namespace

// The static vector outlives the call, so the failure paths can pass a reference to it.
const std::vector<SoulResult>& DivineSoulStone::EmptySouls() {
    static const std::vector<SoulResult> empty;
    return empty;
}

std::string ConsumeResult::DisplayName() const {
    return RuneTable::GetDisplayName(runeType);
}

void DivineSoulStone::OnCreate() {
    // A second instance destroys its own object and leaves the first registered.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

void DivineSoulStone::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the stone still in use.
    if (Instance.Get() == this) Instance.Reset();
}

int DivineSoulStone::GetExpRequired(int level) {
    return SoulStoneCurve::ExpRequired(level);
}

int DivineSoulStone::GetTotalExpToLevel(int targetLevel) {
    int total = 0;
    // Sums the steps out of levels 1 to targetLevel - 1: target 4 adds those of levels 1, 2 and 3,
    // and target 1 gives 0. A target above MAX_LEVEL gives the same total as MAX_LEVEL.
    for (int level = 1; level < targetLevel && level < MAX_LEVEL; ++level) total += GetExpRequired(level);
    return total;
}

Color DivineSoulStone::GetRarityColor(int rarity) {
    switch (static_cast<RuneRarity>(rarity)) {
        case RuneRarity::Rare: return {0.3f, 0.5f, 1.0f, 1.0f};
        case RuneRarity::Epic: return {0.7f, 0.3f, 0.8f, 1.0f};
        case RuneRarity::Legend: return {1.0f, 0.9f, 0.2f, 1.0f};
        default: return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

void DivineSoulStone::ApplyBonusesToStats(PlayerStats& /*stats*/) {
    _appliedAtk = AttackBonus();
    _appliedHP = HPBonus();
}

void DivineSoulStone::ResetTracking() {
    _appliedAtk = 0.0f;
    _appliedHP = 0.0f;
}

int DivineSoulStone::GetSoulCount() const {
    auto items = ItemManager::Instance;
    if (!items) return 0;
    return SaturateCast<int>(items->GetQuantity(DIVINE_SOUL_ITEM_ID));
}

int DivineSoulStone::SoulsToMaxLevel() const {
    if (_level >= MAX_LEVEL) return 0;
    int64_t needed = 0;
    // One soul is counted as one point of experience. With 500 points left from the start of this
    // level and 120 already held, the answer is 380. The sum is 64-bit so that it is narrowed only
    // once, at the end.
    for (int level = std::max(_level, 1); level < MAX_LEVEL; ++level) needed += GetExpRequired(level);
    return SaturateCast<int>(std::max<int64_t>(0, needed - _currentExp));
}

void DivineSoulStone::Consume(int count, ConsumeCallback onResult) {
    // A count of 0 or less becomes 1 here, whereas ConsumeBatch called directly refuses it.
    ConsumeBatch(std::max(1, count), std::move(onResult));
}

void DivineSoulStone::ConsumeBatch(int count, ConsumeCallback onResult) {
    auto items = ItemManager::Instance;
    if (count <= 0 || !items || items->GetQuantity(DIVINE_SOUL_ITEM_ID) <= 0) {
        AnswerFeed(onResult, false, EmptySouls());
        return;
    }
    StartRoutine(ConvertRoutine(count, std::move(onResult)));
}

std::optional<std::vector<SoulResult>> DivineSoulStone::ApplyReply(const ConvertResponse& reply) {
    // Checked before anything is touched, so a reply without per-soul rolls changes neither items
    // nor runes nor level.
    if (!reply.perSoul) return std::nullopt;
    if (auto items = ItemManager::Instance; items && reply.soulsSpent > 0)
        items->SpendItem(std::string(DIVINE_SOUL_ITEM_ID), reply.soulsSpent);
    // Shards are granted from the grouped totals alone; the per-soul rolls below are only copied
    // for display, and granting them too would pay twice. The rune notification follows the whole
    // loop, once, and is left out for an empty group.
    if (auto runes = RuneSystem::Instance; runes && reply.grouped) {
        for (const ConvertEntry& entry : *reply.grouped)
            runes->AddShards(static_cast<RuneType>(entry.runeType), static_cast<RuneRarity>(entry.runeRarity),
                             std::max(1, entry.amount), false);
        if (!reply.grouped->empty()) runes->NotifyRuneChanged();
    }

    std::vector<SoulResult> souls;
    souls.reserve(reply.perSoul->size());
    for (const SoulRolls& soul : *reply.perSoul) {
        // A soul without a roll list is skipped, so the result can hold fewer entries than the
        // reply.
        if (!soul.rolls) continue;
        SoulResult& rolls = souls.emplace_back();
        rolls.reserve(soul.rolls->size());
        for (const ConvertEntry& roll : *soul.rolls)
            rolls.push_back({.runeType = static_cast<RuneType>(roll.runeType),
                             .runeRarity = static_cast<RuneRarity>(roll.runeRarity),
                             .amount = std::max(1, roll.amount)});
    }

    const int oldLevel = _level;
    _level = std::clamp(reply.level, 1, MAX_LEVEL);
    _currentExp = std::max(0, reply.currentExp);
    // The roll count never falls here: a reply of 40 against 55 held leaves 55.
    _totalRolls = std::max(_totalRolls, reply.totalRolls);
    // The hero's stats are recomposed only when the level moved; experience alone does not trigger
    // it.
    if (_level != oldLevel) RefreshStats();
    if (auto tutorial = TutorialQuestManager::Instance)
        tutorial->ReportEvent(TutorialEvent::SoulConsumed, reply.soulsSpent);
    OnSoulStoneChanged.Raise();
    return souls;
}

Routine DivineSoulStone::ConvertRoutine(int count, ConsumeCallback onResult) {
    if (!CirrelAuthManager::Instance) {
        AnswerFeed(onResult, false, EmptySouls());
        co_return;
    }
    Result<std::string> body = json::Write(ConvertRequest{.souls = std::max(1, count)});
    // A feed of thousands of souls is megabytes of rolls: they are read off the game thread, so that play goes on.
    auto read = std::make_shared<std::optional<ConvertResponse>>();
    // Lives in the coroutine's frame, so the callback's reference to it stays valid while the
    // routine is suspended. `read` is shared instead, because the parsing task holds its own copy.
    std::optional<std::vector<SoulResult>> souls;
    HttpReply reply = co_await Settlement::Run(
        {.method = HttpMethod::Post,
         .path = std::string(CONVERT_PATH),
         .body = body ? *body : "{}",
         .label = "Soul convert"},
        [this, read, &souls](const std::string&) {
            // `read` is filled only by a reply that parsed and carries per-soul rolls; for any
            // other, the callback reports failure and applies nothing.
            if (!*read) return false;
            souls = ApplyReply(**read);
            return souls.has_value();
        },
        [read](std::string text) {
            auto reading = [read](const std::string& reply) {
                Result<ConvertResponse> parsed = json::Read<ConvertResponse>(reply);
                if (parsed && parsed->perSoul) *read = *std::move(parsed);
            };
            if (text.size() < READ_ASIDE_BYTES) {
                reading(text);
                // The text has already been parsed at this point, so the future returned holds no
                // task.
                return std::future<void>();
            }
            // The text is moved into the task, since this lambda's own copy ends when it returns.
            return std::async(std::launch::async, [reading, text = std::move(text)] { reading(text); });
        });
    if (!reply.Succeeded()) {
        log::Warning("[SoulStone] Convert refused or unreachable ({}). Nothing consumed.", reply.Status());
        AnswerFeed(onResult, false, EmptySouls());
        co_return;
    }
    // Success of the request alone does not prove that the reply was applied, and reading an empty
    // optional below would be undefined.
    if (!souls) {
        AnswerFeed(onResult, false, EmptySouls());
        co_return;
    }
    AnswerFeed(onResult, true, *souls);
}

void DivineSoulStone::PlayFeed(const std::vector<SoulResult>& souls) {
    // A new feed replaces whatever was still waiting. A routine already running takes up the new
    // queue on its next pass, so a second one is not started beside it.
    _feedQueue.assign(souls.begin(), souls.end());
    if (!_feedQueue.empty() && !_feed.Running()) _feed = StartRoutine(FeedRoutine());
}

Routine DivineSoulStone::FeedRoutine() {
    while (!_feedQueue.empty()) {
        // Taken out of the queue before the wait, during which PlayFeed may replace the queue's
        // contents.
        SoulResult soul = std::move(_feedQueue.front());
        _feedQueue.pop_front();
        ShowSoul(soul);
        co_await WaitSeconds(FEED_INTERVAL);
    }
}

void DivineSoulStone::ShowSoul(const SoulResult& soul) {
    auto toasts = RewardFeedbackUI::Instance;
    if (soul.empty() || !toasts) return;
    // Sorted on a copy, as the caller's soul is const. Lower rarity values come first, so the
    // highest is toasted last; equal rarities may come in either order.
    SoulResult sorted = soul;
    std::ranges::sort(sorted, [](const ConsumeResult& a, const ConsumeResult& b) {
        return static_cast<int32_t>(a.runeRarity) < static_cast<int32_t>(b.runeRarity);
    });
    auto runes = RuneSystem::Instance;
    for (const ConsumeResult& result : sorted) {
        const std::string_view icon = runes ? runes->GetRuneIcon(result.runeType, result.runeRarity) : "";
        toasts->ShowItem(icon, result.DisplayName(), result.amount,
                         GetRarityColor(static_cast<int32_t>(result.runeRarity)));
    }
}

void DivineSoulStone::RefreshStats() {
    if (auto hero = PlayerController::Instance) hero->RefreshBonusStats();
}

SoulStoneSaveData DivineSoulStone::ToSaveData() const {
    return {.level = _level, .currentExp = _currentExp, .totalRolls = _totalRolls};
}

void DivineSoulStone::FromSaveData(const std::optional<SoulStoneSaveData>& data) {
    // Without saved data the stone starts afresh, and this is the one path that lowers the roll
    // count.
    if (!data) {
        _level = 1;
        _currentExp = 0;
        _totalRolls = 0;
        return;
    }
    _level = std::clamp(data->level, 1, MAX_LEVEL);
    _currentExp = data->currentExp;
    // Loading keeps the larger count, as applying a reply does, so older data cannot take it back.
    _totalRolls = std::max(_totalRolls, data->totalRolls);
}

void DivineSoulStone::SaveNow() {
    auto saves = SaveSystem::Instance;
    if (!saves) return;
    // The current state is written into the save data first, so that the Save after it includes
    // this change.
    PlayerInitHelper::WriteToSave(saves->CurrentData());
    saves->Save();
}

} // namespace ostras
