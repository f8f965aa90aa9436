/*
 * Decides which calendar days a player may claim: game dates are parsed from text, the days
 * between first login and today give the highest claimable index, and the calendar is looked up or
 * checked by that same zero-based index.
 */
#include "rules/liveops/Checkin.h"

#include <algorithm>
#include <climits>

namespace ostras {

const CheckinReward* CheckinCalendar::Day(int32_t dayIndex) const {
    if (dayIndex < 0 || static_cast<size_t>(dayIndex) >= days.size()) return nullptr;
    // Points into `days`, so resizing that vector can leave it dangling.
    return &days[static_cast<size_t>(dayIndex)];
}

int32_t CheckinCalendar::TotalDays() const {
    return static_cast<int32_t>(std::min<size_t>(days.size(), INT32_MAX));
}

std::optional<DateTime> ParseGameDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [text](size_t from, size_t length) -> std::optional<int> {
        int value = 0;
        // Testing each character refuses signs and spaces, so "2024-+1-05" fails although its
        // length and dashes fit.
        for (size_t index = from; index < from + length; ++index) {
            if (text[index] < '0' || text[index] > '9') return std::nullopt;
            value = value * 10 + (text[index] - '0');
        }
        return value;
    };
    std::optional<int> year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (!year || !month || !day) return std::nullopt;
    return DateTime::FromCalendar(*year, *month, *day);
}

int32_t CheckinEligibleDay(DateTime firstLoginDay, DateTime today, int32_t totalDays) {
    const int64_t days = (today.Date().Ticks() - firstLoginDay.Date().Ticks()) / DateTime::TICKS_PER_DAY;
    // Kept at 0 or above because std::clamp needs its upper bound no lower than its lower one.
    // With 7 days, a first login three days ago gives 3 and one twenty days ago gives 6.
    const int64_t last = std::max<int64_t>(totalDays - 1, 0);
    return static_cast<int32_t>(std::clamp<int64_t>(days, 0, last));
}

std::optional<std::string> CheckinCalendarProblem(const CheckinCalendar& calendar) {
    if (calendar.days.empty()) return std::string("days: the calendar has no day");
    for (size_t index = 0; index < calendar.days.size(); ++index) {
        const CheckinReward& day = calendar.days[index];
        const std::string place = "days[" + std::to_string(index) + "].";
        if (day.itemId.empty()) return place + "itemId: a day pays an item";
        if (day.quantity <= 0) return place + "quantity: " + std::to_string(day.quantity) + " is not above 0";
        if (day.displayName.empty()) return place + "displayName: a day shows a name";
    }
    return std::nullopt;
}

} // namespace ostras
