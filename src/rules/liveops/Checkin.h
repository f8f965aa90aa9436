#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/Json.h"
#include "base/Result.h"

/// The newcomer check-in: a calendar of one reward a game day, counted from the game day of the player's first
/// login, each of which may be claimed once that day has come, in any order and however late. The calendar is
/// content/liveops/checkin.json, which the game shows and the server pays by; day 0 is the first day.
///
/// The server keeps the window and the claims. A claim's reply carries all three balances, which the client sets
/// as they are, so a reply that lacks any of them is no reply: its balances are optional here only so that the
/// client can tell a missing one from a zero.
namespace ostras {

/// One day of the calendar: the item it pays, how many, and how the calendar shows it (an icon of
/// content/icons.txt; empty takes the catalogue's).
struct CheckinReward {
    std::string itemId;
    std::string displayName;
    int32_t quantity = 0;
    std::string icon;

    JSON_FIELDS(itemId, displayName, quantity, icon)
    bool operator==(const CheckinReward&) const = default;
};

/// The calendar, day 0 first.
struct CheckinCalendar {
    std::vector<CheckinReward> days;

    JSON_FIELDS(days)

    /// The day's reward, none out of range.
    const CheckinReward* Day(int32_t dayIndex) const;
    int32_t TotalDays() const;
};

/// The error of the 409 that refuses a day paid before. The settlement's own upload may meet a 409 of its own (the
/// account taken over by another device), so only this text says that the day is done.
inline constexpr std::string_view CHECKIN_ALREADY_CLAIMED = "This day was claimed already";

/// The body of POST "/checkin/claim".
struct CheckinClaimRequest {
    int32_t dayIndex = 0;

    JSON_FIELDS(dayIndex)
};

/// The reply of a paid claim: the wallet's balances after it, what it granted, and the server's window.
struct CheckinClaimResponse {
    std::optional<int64_t> gold;
    std::optional<int64_t> diamond;
    std::optional<int64_t> crystal;
    std::string grantedItemId;
    int32_t grantedQuantity = 0;
    /// The highest day that may be claimed now; -1 when absent.
    int32_t eligibleDay = -1;
    /// "yyyy-MM-dd", the game day of the first login.
    std::string firstLoginDate;

    JSON_FIELDS(gold, diamond, crystal, grantedItemId, grantedQuantity, eligibleDay, firstLoginDate)

    /// All three balances are there.
    bool HasBalances() const { return gold && diamond && crystal; }
};

/// The reply of GET "/checkin/claims": the days claimed, and the window.
struct CheckinClaimsResponse {
    /// Absent keeps the claims the client has.
    std::optional<std::vector<int32_t>> claimed;
    int32_t eligibleDay = -1;
    std::string firstLoginDate;

    JSON_FIELDS(claimed, eligibleDay, firstLoginDate)
};

/// A game date "yyyy-MM-dd", exactly so; none for anything else.
std::optional<DateTime> ParseGameDate(std::string_view text);

/// The highest day that may be claimed on the game day `today`: the whole days from the first login's date, at
/// least 0 and at most the calendar's last day (0 for an empty calendar).
int32_t CheckinEligibleDay(DateTime firstLoginDay, DateTime today, int32_t totalDays);

/// What a calendar must hold to be shipped: some days, each with an item and a quantity above 0. The first fault,
/// "days[2].quantity: ...".
std::optional<std::string> CheckinCalendarProblem(const CheckinCalendar& calendar);

} // namespace ostras
