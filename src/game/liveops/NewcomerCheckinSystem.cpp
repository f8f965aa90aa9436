/*
 * Tracks which check-in days are open and claimed, has the server pay them, and keeps the record.
 * ClaimDay starts ClaimRoutine, whose reply goes to ApplyClaim to mark the day, set the balances
 * and grant the item; FetchClaims leads to ApplyClaims, which can replace the claimed flags
 * wholesale. Both replies pass their window to ApplyServerWindow, which EligibleDay then prefers
 * to the local date. Listeners hear of changes through OnCheckinChanged, raised after the state is
 * in place. The shipped calendar lives apart from the component, in one static slot.
 */
#include "game/liveops/NewcomerCheckinSystem.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/frame/GameTime.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/items/ItemManager.h"

namespace ostras {
namespace {

struct ShippedSlot {
    std::shared_ptr<const CheckinCalendar> calendar;
    bool resetAtShutdown = false;
};

// The slot is static and outlasts an engine shutdown, so the hook clears both the calendar and the
// flag; the next call then registers a new hook.
ShippedSlot& TheShipped() {
    static ShippedSlot slot;
    if (!slot.resetAtShutdown) {
        slot.resetAtShutdown = true;
        Engine::AtShutdown([] {
            slot.calendar.reset();
            slot.resetAtShutdown = false;
        });
    }
    return slot;
}

/// The server's word that the day was paid before: a 409 of the claim itself, not of the settlement's upload.
bool PaidBefore(const HttpReply& reply) {
    if (reply.Result() != HttpResult::HttpError || reply.Status() != 409) return false;
    Result<json::Value> body = json::Parse(reply.Text());
    // A body that cannot be parsed does not count as paid before, so the claim ends as an ordinary
    // failure and the day stays open.
    return body && (*body)["error"].AsString() == CHECKIN_ALREADY_CLAIMED;
}

// The claim reply carries these three as balances, so ApplyClaim keeps their ids out of the item
// grant.
bool IsWalletId(std::string_view itemId) {
    return itemId == "gold" || itemId == "diamond" || itemId == "crystal";
}

} // namespace

void NewcomerCheckinSystem::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

DateTime NewcomerCheckinSystem::Now() {
    return GameTime::Now();
}

int32_t NewcomerCheckinSystem::TotalDays() const {
    // The size is capped before the cast, so the count can never turn negative.
    return static_cast<int32_t>(std::min<size_t>(rewards.size(), INT32_MAX));
}

int32_t NewcomerCheckinSystem::EligibleDay() const {
    // The result stays within the calendar: with 7 days, a server day of 9 gives 6. An empty
    // calendar gives 0, not -1, so callers must check TotalDays as well.
    const int32_t last = std::max(TotalDays() - 1, 0);
    if (_serverEligibleDay >= 0) return std::min(_serverEligibleDay, last);
    std::optional<DateTime> first = ParseGameDate(_firstLoginDate);
    // With no server word and no readable date, only day 0 is open.
    if (!first) return 0;
    return CheckinEligibleDay(*first, Now(), TotalDays());
}

bool NewcomerCheckinSystem::HasAnyClaimable() const {
    // EligibleDay is 0 for an empty calendar; the second bound of -1 keeps the loop from running
    // there.
    const int32_t through = std::min(EligibleDay(), TotalDays() - 1);
    for (int32_t day = 0; day <= through; ++day)
        if (!IsClaimed(day)) return true;
    return false;
}

bool NewcomerCheckinSystem::AllClaimed() const {
    // An empty calendar would pass the loop untouched and read as finished, so it is answered
    // first.
    if (TotalDays() <= 0) return false;
    for (int32_t day = 0; day < TotalDays(); ++day)
        if (!IsClaimed(day)) return false;
    return true;
}

const CheckinReward* NewcomerCheckinSystem::GetReward(int32_t dayIndex) const {
    if (dayIndex < 0 || dayIndex >= TotalDays()) return nullptr;
    // The pointer leads into `rewards` and holds only until that vector is changed.
    return &rewards[static_cast<size_t>(dayIndex)];
}

bool NewcomerCheckinSystem::IsClaimed(int32_t dayIndex) const {
    // The flags may be fewer than the calendar's days; a day beyond their end counts as unclaimed.
    return dayIndex >= 0 && static_cast<size_t>(dayIndex) < _claimed.size() && _claimed[static_cast<size_t>(dayIndex)];
}

bool NewcomerCheckinSystem::CanClaim(int32_t dayIndex) const {
    return dayIndex >= 0 && dayIndex < TotalDays() && !IsClaimed(dayIndex) && dayIndex <= EligibleDay();
}

void NewcomerCheckinSystem::MarkClaimed(int32_t dayIndex) {
    if (dayIndex < 0) return;
    // The flags grow on demand: with 2 held, marking day 4 makes 5, and days 2 and 3 stay
    // unclaimed.
    if (_claimed.size() <= static_cast<size_t>(dayIndex)) _claimed.resize(static_cast<size_t>(dayIndex) + 1, false);
    _claimed[static_cast<size_t>(dayIndex)] = true;
}

void NewcomerCheckinSystem::ApplyServerWindow(int32_t eligibleDay, std::string_view firstLoginDate) {
    // A negative day or an empty date keeps the value already held, so a reply with one of the two
    // does not wipe the other.
    if (eligibleDay >= 0) _serverEligibleDay = eligibleDay;
    if (!firstLoginDate.empty()) _firstLoginDate = std::string(firstLoginDate);
}

// Claiming

void NewcomerCheckinSystem::ClaimDay(int32_t dayIndex, std::function<void(bool)> onResult) {
    if (!CanClaim(dayIndex)) {
        // A refusal answers at once, before ClaimDay returns; callers must have their own state
        // ready before the call.
        if (onResult) onResult(false);
        return;
    }
    StartRoutine(ClaimRoutine(dayIndex, std::move(onResult)));
}

Routine NewcomerCheckinSystem::ClaimRoutine(int32_t dayIndex, std::function<void(bool)> onResult) {
    // The callback is a parameter kept in the coroutine's frame, so this reference stays valid
    // across the await.
    auto answer = [&onResult](bool paid) {
        if (onResult) onResult(paid);
    };
    if (!GetReward(dayIndex) || !CirrelAuthManager::Instance) {
        log::Warning("[Checkin] Claim failed: {}", GetReward(dayIndex) ? "no account" : "no such day");
        answer(false);
        co_return;
    }
    Result<std::string> body = json::Write(CheckinClaimRequest{.dayIndex = dayIndex});
    if (!body) {
        answer(false);
        co_return;
    }
    // No co_return stands between this and the decrement after the await, so a failed claim brings
    // the count back down too.
    ++_claimsInFlight;
    // The settlement's callback writes ApplyClaim's verdict here. Once the reply has been applied,
    // the claim answers true whatever the final HttpReply says.
    bool paid = false;
    HttpReply reply = co_await Settlement::Run(
        {.method = HttpMethod::Post,
         .path = std::string(CLAIM_PATH),
         .body = *std::move(body),
         .label = "Check-in claim"},
        [this, dayIndex, &paid](const std::string& text) { return paid = ApplyClaim(dayIndex, text); });
    --_claimsInFlight;
    if (paid) {
        answer(true);
        co_return;
    }
    if (PaidBefore(reply)) {
        // Paid before, on this device or another: the day is done, and nothing more comes of it.
        log::Info("[Checkin] Day {} was claimed before", dayIndex + 1);
        MarkClaimed(dayIndex);
        OnCheckinChanged.Raise();
        // ApplyClaim leaves saving to the settlement; this path applied no reply, so it has to
        // save the mark itself.
        SaveNow();
        answer(false);
        co_return;
    }
    log::Warning("[Checkin] Claim failed: {}", ServerManager::Describe(reply, "Check-in claim"));
    answer(false);
}

bool NewcomerCheckinSystem::ApplyClaim(int32_t dayIndex, const std::string& text) {
    Result<CheckinClaimResponse> read = json::Read<CheckinClaimResponse>(text);
    // A reply without all three balances would empty the wallet: it is no payment, and the settlement is lost.
    if (!read || !read->HasBalances()) {
        log::Warning("[Checkin] unreadable claim response: {}", read ? "balances missing" : read.error);
        return false;
    }
    const CheckinClaimResponse& reply = *read;
    // State changes only from here on; a rejected reply has left flags, window and wallet as they
    // were.
    MarkClaimed(dayIndex);
    ApplyServerWindow(reply.eligibleDay, reply.firstLoginDate);
    // What the hero picked up while the reply was on its way stays in the purse.
    Settlement::ApplyBalances(*reply.gold, *reply.diamond, *reply.crystal, "Check-in");

    const CheckinReward* reward = GetReward(dayIndex);
    std::string itemId = reply.grantedItemId;
    int32_t quantity = reply.grantedQuantity;
    // The server's grant comes first. Without an item id, both id and quantity come from the
    // calendar, so the two sources are never mixed.
    if (itemId.empty() && reward) {
        itemId = reward->itemId;
        quantity = reward->quantity;
    }
    if (Ref<ItemManager> items = ItemManager::Instance; items && !itemId.empty() && !IsWalletId(itemId)) {
        // An id the item manager does not know is still added, by its name alone.
        if (const ItemSO* item = items->GetItem(itemId))
            items->GrantItem(item, quantity);
        else
            items->AddItem(itemId, quantity);
    }
    log::Info("[Checkin] Day {} claimed: {} x{}", dayIndex + 1, itemId, quantity);
    // Raised after the wallet and the items, so that listeners draw the finished state.
    OnCheckinChanged.Raise();
    // The settlement saves and uploads the record once this returns.
    return true;
}

// Fetching

void NewcomerCheckinSystem::FetchClaims(std::function<void()> onDone) {
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    if (!account || account->IdToken().empty()) {
        // Without a signed-in account nothing is sent, but the caller still gets its callback.
        if (onDone) onDone();
        return;
    }
    StartRoutine(FetchRoutine(std::move(onDone)));
}

Routine NewcomerCheckinSystem::FetchRoutine(std::function<void()> onDone) {
    // The token is renewed first: a calendar opened after an hour's play would otherwise never hear the server.
    HttpReply reply = co_await ServerManager::Send({.method = HttpMethod::Get,
                                                    .path = std::string(CLAIMS_PATH),
                                                    .token = TokenUse::Fresh,
                                                    .label = "Check-in claims"});
    ApplyClaims(reply);
    // Called after a failed fetch too; it says that the fetch is over, not that it brought
    // anything.
    if (onDone) onDone();
}

void NewcomerCheckinSystem::ApplyClaims(const HttpReply& reply) {
    if (!reply.Succeeded()) {
        log::Warning("[Checkin] claims fetch failed: {}", reply.Error());
        return;
    }
    if (reply.Text().empty()) return;
    Result<CheckinClaimsResponse> read = json::Read<CheckinClaimsResponse>(reply.Text());
    if (!read) {
        log::Warning("[Checkin] unreadable claims response: {}", read.error);
        return;
    }
    ApplyServerWindow(read->eligibleDay, read->firstLoginDate);
    // A missing list leaves the flags alone, while an empty one clears them all. With 7 days, a
    // list of 0, 2 and 9 sets days 0 and 2 and passes over 9.
    if (read->claimed) {
        // The server's claims are the claims: one that it does not list was never paid.
        _claimed.assign(static_cast<size_t>(TotalDays()), false);
        for (int32_t day : *read->claimed)
            if (day >= 0 && day < TotalDays()) _claimed[static_cast<size_t>(day)] = true;
    }
    OnCheckinChanged.Raise();
}

// The record

CheckinSaveData NewcomerCheckinSystem::ToSaveData() const {
    // The server's eligible day is not saved, so a new session counts from the date until the
    // server answers.
    return CheckinSaveData{.claimed = _claimed, .firstLoginDate = _firstLoginDate};
}

void NewcomerCheckinSystem::FromSaveData(const std::optional<CheckinSaveData>& data) {
    if (!data) {
        _claimed.clear();
        _firstLoginDate.clear();
        return;
    }
    _claimed = data->claimed;
    _firstLoginDate = data->firstLoginDate;
    if (_firstLoginDate.empty()) _firstLoginDate = GameTime::DayKeyOf(Now());
    OnCheckinChanged.Raise();
}

void NewcomerCheckinSystem::SaveNow() {
    Ref<SaveSystem> saves = SaveSystem::Instance;
    if (!saves) return;
    // The current state goes into the save data first, so that the upload carries the change just
    // made.
    PlayerInitHelper::WriteToSave(saves->CurrentData());
    saves->SaveAndSync();
}

// The calendar

Result<CheckinCalendar> NewcomerCheckinSystem::ReadCalendar(const std::filesystem::path& content) {
    Result<CheckinCalendar> calendar = Content::ReadJson<CheckinCalendar>(content, CALENDAR_FILE);
    if (!calendar) return calendar;
    if (std::optional<std::string> problem = CheckinCalendarProblem(*calendar))
        return Failure{std::string(CALENDAR_FILE) + ": " + *problem};
    return calendar;
}

Result<int> NewcomerCheckinSystem::LoadCalendar(const std::filesystem::path& content) {
    Result<CheckinCalendar> calendar = ReadCalendar(content);
    if (!calendar) return Failure{std::move(calendar.error)};
    // The count is taken before the calendar is moved from. A failed read has returned by now and
    // leaves the earlier shipped calendar in place.
    const int days = calendar->TotalDays();
    // A new object replaces the old one, so whoever still holds the earlier calendar keeps it
    // whole.
    TheShipped().calendar = std::make_shared<const CheckinCalendar>(*std::move(calendar));
    return days;
}

std::shared_ptr<const CheckinCalendar> NewcomerCheckinSystem::ShippedCalendar() {
    ShippedSlot& slot = TheShipped();
    // The empty calendar is stored in the slot, so later callers share it until LoadCalendar
    // replaces it.
    if (!slot.calendar) slot.calendar = std::make_shared<const CheckinCalendar>();
    return slot.calendar;
}

} // namespace ostras
