/*
 * Runs the rune-shard summon on the client: it keeps the pins, the locked type and the pity
 * counter, sends them with a pull request, and books what the reply says. Pull checks and starts
 * PullRoutine, which hands the reply text to ApplyResponse through Settlement and then reports to
 * the caller. No roll happens here; shards, tickets spent and the new pity counter all come from
 * the reply. Changes to the stored state raise OnSigilStateChanged, after the new values are in
 * place.
 */
#include "game/shop/SigilGachaSystem.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/items/ItemManager.h"
#include "game/items/RuneSystem.h"

namespace ostras {

void SigilGachaSystem::OnCreate() {
    // The first system created stays the Instance; a later one destroys its owner and returns
    // before it sets up pins or checks the odds.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    EnsureDefaultPins();
    ValidateTiers();
}

void SigilGachaSystem::ValidateTiers() const {
    if (tiers.empty()) {
        log::Error("[SigilGacha] No pull tiers configured — the banner cannot roll.");
        return;
    }
    double sum = 0.0;
    for (const SigilPullTier& tier : tiers) sum += static_cast<double>(tier.probability);
    // The tolerance absorbs float rounding: a sum of 0.9996 passes, 0.99 is logged. The check only
    // logs and blocks no pull.
    if (std::abs(sum - 1.0) > 0.0005)
        log::Error(
            "[SigilGacha] Tier probabilities sum to {:.4f}, not 1. Fix the table — the odds shown to players "
            "will not match the rolls.",
            sum);
}

int64_t SigilGachaSystem::TicketCount() const {
    Ref<ItemManager> items = ItemManager::Instance;
    return items ? items->GetQuantity(TICKET_ITEM_ID) : 0;
}

bool SigilGachaSystem::IsPinned(RuneType type) const {
    return std::find(_pinned.begin(), _pinned.end(), type) != _pinned.end();
}

// Keeps the rule that the locked type is one of the pins. If the lock no longer matches any pin,
// it moves to the first one; with no pins at all it is left alone.
void SigilGachaSystem::KeepLockPinned() {
    if (!_pinned.empty() && !IsPinned(_lockedType)) _lockedType = _pinned.front();
}

// Fills only the free slots, skipping defaults already pinned, so existing pins keep their place.
// With Vital alone pinned, AttackPower comes next and then Defense, as Vital is not added twice.
void SigilGachaSystem::EnsureDefaultPins() {
    for (RuneType type : DEFAULT_PINS) {
        if (_pinned.size() >= static_cast<size_t>(PIN_COUNT)) break;
        if (!IsPinned(type)) _pinned.push_back(type);
    }
    KeepLockPinned();
}

bool SigilGachaSystem::SetPin(int32_t slot, RuneType type) {
    if (slot < 0 || slot >= PIN_COUNT) return false;
    while (_pinned.size() < static_cast<size_t>(PIN_COUNT)) _pinned.push_back(RuneType::AttackPower);
    // Choosing the type the slot already holds counts as success but raises no event. This test
    // must come before the duplicate test, which would otherwise refuse it.
    if (_pinned[static_cast<size_t>(slot)] == type) return true;
    if (IsPinned(type)) return false;
    _pinned[static_cast<size_t>(slot)] = type;
    // Replacing the locked pin moves the lock to slot 0's type; if slot 0 was the one replaced,
    // the lock takes the new type.
    KeepLockPinned();
    OnSigilStateChanged.Raise();
    return true;
}

bool SigilGachaSystem::SetLockedType(RuneType type) {
    if (!IsPinned(type)) return false;
    if (_lockedType == type) return true;
    _lockedType = type;
    OnSigilStateChanged.Raise();
    return true;
}

// Pulling

void SigilGachaSystem::Pull(int32_t count, PullDone onDone) {
    // One ticket is enough to start a batch of any size; the number taken from the stock is the
    // reply's ticketsSpent.
    if (!_pulling && TicketCount() >= 1) {
        EnsureDefaultPins();
        if (!_pinned.empty()) {
            // The count is brought into range rather than refused: 0 becomes 1, and 250 becomes
            // MAX_BATCH. The return below matters, since onDone has been moved away and the last
            // line must serve refusals only.
            StartRoutine(PullRoutine(std::clamp(count, 1, MAX_BATCH), std::move(onDone)));
            return;
        }
    }
    if (onDone) onDone(std::nullopt);
}

Routine SigilGachaSystem::PullRoutine(int32_t count, PullDone onDone) {
    // Set before the first wait so that a second Pull is refused meanwhile. Each exit clears it
    // before calling onDone, so the callback already sees IsPulling as false and may start another
    // pull.
    _pulling = true;
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    if (!account || !account->IsLoggedIn()) {
        log::Warning("[SigilGacha] Not logged in — cannot pull.");
        _pulling = false;
        if (onDone) onDone(std::nullopt);
        co_return;
    }
    Result<std::string> body = json::Write(SigilPullRequest{.pulls = count,
                                                            .pinnedTypes = GetPinnedForSave(),
                                                            .lockedType = static_cast<int32_t>(_lockedType),
                                                            .pityCounter = _pityCounter});
    if (!body) {
        _pulling = false;
        if (onDone) onDone(std::nullopt);
        co_return;
    }
    // The settlement saves and uploads once the shards are in the stock, so that a summon paid for is never lost.
    std::optional<SigilPullResult> result;
    // The lambda writes to the local result by reference, which holds because the local lives in
    // the coroutine's frame across the wait. Its return value tells Settlement whether the reply
    // was applied.
    HttpReply reply = co_await Settlement::Run({.method = HttpMethod::Post,
                                                .path = std::string(PULL_PATH),
                                                .body = *std::move(body),
                                                .timeoutSeconds = PULL_TIMEOUT,
                                                .label = "Sigil pull"},
                                               [this, &result](const std::string& text) {
                                                   result = ApplyResponse(text);
                                                   return result.has_value();
                                               });
    _pulling = false;
    if (!result)
        log::Warning("[SigilGacha] Pull failed: {} {}", ServerManager::Describe(reply, "Sigil pull"), reply.Text());
    if (onDone) onDone(std::move(result));
}

std::optional<SigilGachaSystem::SigilPullResult> SigilGachaSystem::ApplyResponse(const std::string& text) {
    Result<SigilPullResponse> reply = json::Read<SigilPullResponse>(text);
    // This test stands before any change, so a rejected reply leaves tickets, shards and pity as
    // they were.
    if (!reply || reply->ticketsSpent <= 0) return std::nullopt;
    SigilPullResult result{.totalShards = reply->totalShards,
                           .jackpotCount = reply->jackpotCount,
                           .bestPull = reply->bestPull,
                           .ticketsSpent = reply->ticketsSpent};
    // Types and amounts are parallel lists; with 3 types and 2 amounts only the first 2 pairs
    // count. A type listed twice has its amounts added together.
    const size_t gainCount = std::min(reply->gainTypes.size(), reply->gainAmounts.size());
    for (size_t index = 0; index < gainCount; ++index) {
        // A type outside the enumeration would make a rune that no table knows.
        if (!IsRuneType(reply->gainTypes[index])) continue;
        result.gains[static_cast<RuneType>(reply->gainTypes[index])] += reply->gainAmounts[index];
    }
    if (Ref<ItemManager> items = ItemManager::Instance)
        items->SpendItem(std::string(TICKET_ITEM_ID), reply->ticketsSpent);
    if (Ref<RuneSystem> runes = RuneSystem::Instance) {
        // Shards of each type are booked at Legend rarity, and the rune system is notified once
        // after the loop instead of once per type.
        for (const auto& [type, amount] : result.gains) runes->AddShards(type, RuneRarity::Legend, amount, false);
        runes->NotifyRuneChanged();
    }
    _pityCounter = std::clamp(reply->pityCounter, 0, SIGIL_MAX_PITY);
    // During a pull this fires while _pulling is still true, so a listener that asks IsPulling
    // here is told that the pull is running.
    OnSigilStateChanged.Raise();
    return result;
}

// Save and restore

void SigilGachaSystem::LoadState(const std::vector<int32_t>& pinnedTypes, int32_t lockedType, int32_t pityCounter) {
    _pinned.clear();
    for (int32_t raw : pinnedTypes) {
        if (_pinned.size() >= static_cast<size_t>(PIN_COUNT)) break;
        // A saved number that is no rune type is dropped, as a duplicate is.
        if (!IsRuneType(raw) || IsPinned(static_cast<RuneType>(raw))) continue;
        _pinned.push_back(static_cast<RuneType>(raw));
    }
    // Must come before the lock is chosen: it fills the slots that dropped numbers left free, so
    // front() below has a pin to return. A saved list of one valid type given twice keeps that
    // type once and takes the rest from the defaults.
    EnsureDefaultPins();
    _lockedType = IsRuneType(lockedType) && IsPinned(static_cast<RuneType>(lockedType))
                      ? static_cast<RuneType>(lockedType)
                      : _pinned.front();
    _pityCounter = std::clamp(pityCounter, 0, SIGIL_MAX_PITY);
    OnSigilStateChanged.Raise();
}

// Keeps slot order. The pull request uses these raw numbers too, so a change of form here also
// changes what is sent.
std::vector<int32_t> SigilGachaSystem::GetPinnedForSave() const {
    std::vector<int32_t> pins;
    pins.reserve(_pinned.size());
    for (RuneType type : _pinned) pins.push_back(static_cast<int32_t>(type));
    return pins;
}

SigilGachaSaveData SigilGachaSystem::ToSaveData() const {
    return {.pinnedTypes = _pinned, .lockedType = _lockedType, .pityCounter = _pityCounter};
}

void SigilGachaSystem::FromSaveData(const std::optional<SigilGachaSaveData>& data) {
    if (!data) {
        // Without a record, only missing pins are filled in; the pity counter is not touched and
        // no event is raised.
        EnsureDefaultPins();
        return;
    }
    // The record's types go back to raw numbers so that LoadState applies the same range,
    // duplicate and lock checks to them as to any other source.
    std::vector<int32_t> pins;
    pins.reserve(data->pinnedTypes.size());
    for (RuneType type : data->pinnedTypes) pins.push_back(static_cast<int32_t>(type));
    LoadState(pins, static_cast<int32_t>(data->lockedType), data->pityCounter);
}

} // namespace ostras
