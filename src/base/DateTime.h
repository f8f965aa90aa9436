#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostras {

enum class Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A year and week of the ISO 8601 calendar, whose weeks start on Monday and whose first week holds 4 January.
struct IsoWeek {
    int year = 1;
    int week = 1;
    bool operator==(const IsoWeek&) const = default;
};

/// A moment in UTC, counted in ticks of 100 ns since 0001-01-01T00:00:00 on the Gregorian calendar, from year 1 to
/// year 9999. The server speaks Unix seconds and milliseconds, saves and replies speak ISO 8601 text; this converts
/// between them. Arithmetic saturates at both ends of the range. It reads no clock: the game's clock is a service.
class DateTime {
public:
    static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    /// 1970-01-01T00:00:00Z.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
    /// 9999-12-31T23:59:59.9999999Z.
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    /// 0001-01-01T00:00:00Z.
    constexpr DateTime() = default;
    static constexpr DateTime FromTicks(int64_t ticks) {
        return DateTime(ticks < 0 ? 0 : ticks > MAX_TICKS ? MAX_TICKS : ticks);
    }
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    /// Empty for a date that does not exist, such as 30 February, or a field out of range.
    static std::optional<DateTime> FromCalendar(int year, int month, int day, int hour = 0, int minute = 0,
                                                int second = 0, int millisecond = 0);

    /// Reads "2026-12-28", "2026-12-28T09:00", "2026-12-28T09:00:00Z" or "2026-12-28T18:00:00.1234567+09:00";
    /// "t" or a space may stand for "T". A fraction keeps its first seven digits. Text without an offset is UTC,
    /// as the server writes it. Anything else, a date that does not exist or a moment outside the range is no time.
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    /// "2026-12-28T09:00:00Z", with as many fraction digits as the time needs (none, up to seven). With an
    /// offset, the wall time of that zone: "2026-12-28T18:00:00+09:00".
    std::string ToIso8601(int offsetMinutes = 0) const;

    constexpr int64_t Ticks() const { return _ticks; }
    /// Rounded down, so that a moment before 1970 is in the second that contains it.
    int64_t UnixSeconds() const;
    int64_t UnixMilliseconds() const;

    int Year() const;
    /// 1 to 12.
    int Month() const;
    /// 1 to 31.
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    /// The part of the second, in ticks: 0 to 9,999,999.
    int FractionTicks() const;
    Weekday DayOfWeek() const;
    /// 1 to 366.
    int DayOfYear() const;
    IsoWeek WeekOfYear() const;
    /// Midnight at the start of the same day.
    DateTime Date() const;

    DateTime AddTicks(int64_t ticks) const;
    /// Rounded to the nearest tick.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const;
    double SecondsSince(DateTime earlier) const;

    static bool IsLeapYear(int year);
    /// 0 for a month that does not exist.
    static int DaysInMonth(int year, int month);

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(int64_t ticks) : _ticks(ticks) {}

    int64_t _ticks = 0;
};

} // namespace ostras
