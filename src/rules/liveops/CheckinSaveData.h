#pragma once

#include <string>
#include <vector>

#include "base/Json.h"

/// The newcomer check-in: the claimed flag of each day of the calendar, which may be shorter than the calendar
/// (a missing day is unclaimed), and the game date of the first login, "yyyy-MM-dd" or "" while not yet set.
namespace ostras {

struct CheckinSaveData {
    std::vector<bool> claimed;
    std::string firstLoginDate;

    JSON_FIELDS(claimed, firstLoginDate)
    bool operator==(const CheckinSaveData&) const = default;
};

} // namespace ostras
