/*
 * Measures the time since the last claim and turns it into a preview of waiting gold and
 * experience, which is worked out anew on each call and never stored. `_lastClaim` is the only
 * state behind it, and it is set by a restored record, a status reply or a paid claim. Claim and
 * SyncTimerFromServer start routines that wait for the server and answer through a callback. Both
 * replace `_lastClaim` and raise OnIdleRewardChanged before they report success, so a callback
 * already sees the new time.
 */
#include "game/liveops/IdleRewardSystem.h"

#include <utility>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "game/frame/GameTime.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/ServerTimeManager.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/hero/PlayerController.h"
#include "game/shop/DivineSystem.h"
#include "game/stage/StageManager.h"
#include "rules/frame/PlayerSaveData.h"

namespace ostras {

void IdleRewardSystem::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

void IdleRewardSystem::OnDestroy() {
    OnIdleRewardChanged.Clear();
}

DateTime IdleRewardSystem::CurrentTime() {
    const ServerTimeManager* clock = ServerTimeManager::Instance.Get();
    return clock && clock->IsSynced() ? clock->UtcNow() : GameTime::DeviceUtcNow();
}

float IdleRewardSystem::ElapsedSeconds() const {
    // An unset claim is the smallest date-time, and measuring from it would show a full day of
    // earnings.
    if (!LastClaimKnown()) return 0.0f;
    return IdleElapsedSeconds(CurrentTime().SecondsSince(_lastClaim));
}

std::string IdleRewardSystem::ElapsedFormatted() const {
    return IdleElapsedText(ElapsedSeconds());
}

IdleRates IdleRewardSystem::CurrentRates() const {
    const StageManager* stages = StageManager::Instance.Get();
    // Default rates stand in while the scene has no stage manager, so the preview still works.
    return stages ? IdleRatesOf(stages->CurrentChapterData(), stages->CurrentStage()) : IdleRates{};
}

int64_t IdleRewardSystem::GetGoldPerMin() const {
    return CurrentRates().goldPerMin;
}

int64_t IdleRewardSystem::GetExpPerMin() const {
    return CurrentRates().expPerMin;
}

double IdleRewardSystem::GoldMultiplier() {
    const DivineSystem* ladder = DivineSystem::Instance.Get();
    // The bonus is a fraction: 0.2 gives a factor of 1.2. Until the ladder has loaded, the preview
    // leaves the bonus out.
    return ladder && ladder->Loaded() ? 1.0 + static_cast<double>(ladder->GoldBonus()) : 1.0;
}

double IdleRewardSystem::ExpMultiplier() {
    const DivineSystem* ladder = DivineSystem::Instance.Get();
    return ladder && ladder->Loaded() ? 1.0 + static_cast<double>(ladder->ExpBonus()) : 1.0;
}

int64_t IdleRewardSystem::PendingGold() const {
    return IdleAmount(GetGoldPerMin(), ElapsedSeconds(), GoldMultiplier());
}

int64_t IdleRewardSystem::PendingExp() const {
    return IdleAmount(GetExpPerMin(), ElapsedSeconds(), ExpMultiplier());
}

void IdleRewardSystem::Claim(std::function<void(bool, int64_t, int64_t)> onResult) {
    // This answer comes before Claim returns, so a caller must have its own state ready before
    // calling.
    if (ElapsedSeconds() <= 0.0f) {
        if (onResult) onResult(false, 0, 0);
        return;
    }
    StartRoutine(ClaimRoutine(std::move(onResult)));
}

Routine IdleRewardSystem::ClaimRoutine(std::function<void(bool, int64_t, int64_t)> onResult) {
    // The reference stays valid across the wait because `onResult` is taken by value and so lives
    // in the coroutine's frame. A parameter taken by reference could dangle.
    auto report = [&onResult](bool success, int64_t gold, int64_t exp) {
        if (onResult) onResult(success, gold, exp);
    };
    if (!CirrelAuthManager::Instance) {
        report(false, 0, 0);
        co_return;
    }
    // A 2xx reply that cannot be read, or lacks a balance, is not applied: the settlement counts it lost.
    std::optional<IdleClaimResponse> paid;
    // The handler fills `paid` only once the reply has been applied, so after the wait an empty
    // `paid` means that nothing was granted here.
    const HttpReply http = co_await Settlement::Run(
        {.method = HttpMethod::Post, .path = "/idle/claim", .body = "{}", .label = "Idle claim"},
        [this, &paid](const std::string& text) {
            Result<IdleClaimResponse> reply = json::Read<IdleClaimResponse>(text);
            if (!reply || !reply->HasBalances()) return false;
            // A refusal of a negative balance does not stop the claim.
            Settlement::ApplyBalances(*reply->gold, *reply->diamond, *reply->crystal, "Idle claim");
            if (Ref<PlayerController> hero = PlayerController::Instance; hero && reply->expEarned > 0)
                hero->AddExp(reply->expEarned);
            std::optional<DateTime> server = DateTime::ParseIso8601(reply->lastClaimUtc);
            // When the server's time cannot be parsed, the count restarts now, since the old time
            // would show earnings already paid as still waiting. It is set inside the handler so
            // that the record saved afterwards carries it.
            _lastClaim = server ? *server : CurrentTime();
            OnIdleRewardChanged.Raise();
            // Moves the reply away, so this has to stay after its last use.
            paid = *std::move(reply);
            // The settlement saves and uploads the record as soon as this returns.
            return true;
        });
    if (!paid) {
        // `paid` is also empty when a successful reply was rejected by the handler; this warning
        // covers only requests that failed.
        if (!http.Succeeded())
            log::Warning("[IdleReward] Claim refused or unreachable ({}). Nothing granted.", http.Status());
        report(false, 0, 0);
        co_return;
    }
    log::Info("[IdleReward] Claimed {} gold and {} EXP", paid->goldEarned, paid->expEarned);
    report(true, paid->goldEarned, paid->expEarned);
}

void IdleRewardSystem::SyncTimerFromServer(std::function<void(bool)> onResult) {
    StartRoutine(SyncRoutine(std::move(onResult)));
}

Routine IdleRewardSystem::SyncRoutine(std::function<void(bool)> onResult) {
    auto report = [&onResult](bool success) {
        if (onResult) onResult(success);
    };
    if (!CirrelAuthManager::Instance) {
        report(false);
        co_return;
    }
    ServerReply<IdleClaimResponse> reply = co_await ServerManager::Fetch<IdleClaimResponse>(
        {.method = HttpMethod::Get, .path = "/idle/status", .label = "Idle status"});
    // A failed request and an unreadable time both end up empty here. Unlike a claim, a status
    // check does not fall back to the current time, because nothing was paid and the known time
    // still holds.
    std::optional<DateTime> server = reply ? DateTime::ParseIso8601(reply->lastClaimUtc) : std::nullopt;
    if (!server) {
        report(false);
        co_return;
    }
    _lastClaim = *server;
    OnIdleRewardChanged.Raise();
    report(true);
}

IdleRewardSaveData IdleRewardSystem::ToSaveData() const {
    // Zero stands for an unknown claim. FromSaveData reads it as none, so such a record starts
    // counting from the moment it is loaded.
    return IdleRewardSaveData{.lastClaimTicks = LastClaimKnown() ? _lastClaim.Ticks() : 0};
}

void IdleRewardSystem::FromSaveData(const std::optional<IdleRewardSaveData>& data) {
    _lastClaim = data && data->lastClaimTicks > 0 ? DateTime::FromTicks(data->lastClaimTicks) : CurrentTime();
}

void IdleRewardSystem::SaveNow() {
    Ref<SaveSystem> saves = SaveSystem::Instance;
    if (!saves) return;
    // The live state has to be written into the record first, or the save and upload would carry
    // old values.
    PlayerInitHelper::WriteToSave(saves->CurrentData());
    saves->SaveAndSync();
}

} // namespace ostras
