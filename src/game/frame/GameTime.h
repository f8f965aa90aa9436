#pragma once

#include <string>

#include "base/DateTime.h"

/// The game's own day, which begins at 09:00 UTC: the clock that daily and weekly resets and the shop's limits per
/// day, week and month go by. It follows the server's clock once that is synchronised, and the device's until then.
/// The keys are what the server compares, so they are always Gregorian with ASCII digits: "2026-03-02",
/// "2026-03" and the ISO week "2026-W10".
namespace ostras {

class GameTime {
public:
    static constexpr int DAY_START_HOUR_UTC = 9;

    /// UTC, synchronised when it can be, less nine hours: its date is the game day.
    static DateTime Now();
    static std::string TodayKey() { return DayKeyOf(Now()); }
    static std::string MonthKey() { return MonthKeyOf(Now()); }
    static std::string WeekKey() { return WeekKeyOf(Now()); }

    /// The keys of a moment of game time, as Now gives it.
    static std::string DayKeyOf(DateTime gameTime);
    static std::string MonthKeyOf(DateTime gameTime);
    /// The ISO 8601 week of the date, with the week's own year: 29 December 2025 is in 2026-W01.
    static std::string WeekKeyOf(DateTime gameTime);

    /// The device's clock as a moment, unsynchronised.
    static DateTime DeviceUtcNow();
};

} // namespace ostras
