/*
 * Converts between ticks, calendar fields, Unix time and ISO 8601 text. Dates pass through one day
 * number in which 0001-01-01 is 0: DayNumber makes it and CivilFromDayNumber takes it apart, while
 * the time of day is a remainder of the ticks. Calendar fields and text that do not fit give an
 * empty result; Unix times and arithmetic go through FromTicks, which clamps them. The private
 * constructor clamps nothing, so its callers must already hold a tick count in range.
 */
#include "base/DateTime.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <fmt/format.h>

#include "base/Numbers.h"

namespace ostras {
namespace {

constexpr int64_t TICKS_PER_MINUTE = 60 * DateTime::TICKS_PER_SECOND;
constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
// Indexed by month - 1 for a common year. The thirteenth entry lets DaysInMonth subtract
// neighbours for December too; the code that reads the table adds the leap day.
constexpr std::array<int, 13> DAYS_BEFORE_MONTH{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DAYS_PER_400_YEARS = 146'097;
constexpr int DAYS_PER_100_YEARS = 36'524;
constexpr int DAYS_PER_4_YEARS = 1'461;

struct CivilDate {
    int year;
    int month;
    int day;
    int dayOfYear;
};

/// Days from 0001-01-01 to the given date, which must exist.
int64_t DayNumber(int year, int month, int day) {
    // For 2000-03-01 the 1,999 years before give 729,635 + 499 - 19 + 4 = 730,119 days, and 59 + 1
    // + 1 - 1 more make 730,179.
    int64_t before = year - 1;
    int64_t days = before * 365 + before / 4 - before / 100 + before / 400;
    days += DAYS_BEFORE_MONTH[month - 1] + (month > 2 && DateTime::IsLeapYear(year) ? 1 : 0);
    return days + day - 1;
}

// Undoes DayNumber by taking off the largest cycles first. The number must not be negative.
CivilDate CivilFromDayNumber(int64_t number) {
    auto days = static_cast<int>(number);
    int cycles400 = days / DAYS_PER_400_YEARS;
    days -= cycles400 * DAYS_PER_400_YEARS;
    // The last day of 400 years is number 146,096, and 146,096 / 36,524 is 4; without the cap it
    // would come out as 1 January 401 instead of 31 December 400.
    int cycles100 = std::min(days / DAYS_PER_100_YEARS, 3);
    days -= cycles100 * DAYS_PER_100_YEARS;
    int cycles4 = days / DAYS_PER_4_YEARS;
    days -= cycles4 * DAYS_PER_4_YEARS;
    // The same cap for the last day of a leap year: 1,460 / 365 is 4, though the day still belongs
    // to the fourth year.
    int years = std::min(days / 365, 3);
    days -= years * 365;
    CivilDate date{.year = cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1, .dayOfYear = days + 1};
    int leap = DateTime::IsLeapYear(date.year) ? 1 : 0;
    // DAYS_BEFORE_MONTH[date.month] is the start of the following month, moved by the leap day
    // from March on. In a leap year 59 days stay below 59 + 1, so the date is 29 February.
    date.month = 1;
    while (date.month < 12 && days >= DAYS_BEFORE_MONTH[date.month] + (date.month >= 2 ? leap : 0)) ++date.month;
    date.day = days - DAYS_BEFORE_MONTH[date.month - 1] - (date.month > 2 ? leap : 0) + 1;
    return date;
}

// C++ division cuts toward zero; this rounds down for a positive divisor, so one tick before 1970
// is second -1, not 0.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

/// Reads exactly `count` digits at `position` and moves past them.
std::optional<int> Digits(std::string_view text, size_t& position, size_t count) {
    if (position + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t end = position + count; position < end; ++position) {
        char digit = text[position];
        // A failure here can leave the position part of the way in, so callers give up on an empty
        // result.
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

bool Expect(std::string_view text, size_t& position, char wanted) {
    if (position >= text.size() || text[position] != wanted) return false;
    ++position;
    return true;
}

/// "Z", "+09:00", "+0900" or "+09", in minutes east of UTC.
std::optional<int> ReadOffset(std::string_view text, size_t& position) {
    if (position >= text.size()) return 0;
    char sign = text[position++];
    if (sign == 'Z' || sign == 'z') return 0;
    if (sign != '+' && sign != '-') return std::nullopt;
    auto hours = Digits(text, position, 2);
    if (!hours || *hours > 23) return std::nullopt;
    int minutes = 0;
    if (position < text.size()) {
        // The colon is optional, so the result is ignored; two minute digits must follow either
        // way.
        Expect(text, position, ':');
        auto read = Digits(text, position, 2);
        if (!read || *read > 59) return std::nullopt;
        minutes = *read;
    }
    int offset = *hours * 60 + minutes;
    return sign == '-' ? -offset : offset;
}

} // namespace

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    return FromTicks(SaturatingAdd(SaturatingMul(seconds, TICKS_PER_SECOND), UNIX_EPOCH_TICKS));
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return FromTicks(SaturatingAdd(SaturatingMul(milliseconds, TICKS_PER_MILLISECOND), UNIX_EPOCH_TICKS));
}

std::optional<DateTime> DateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second,
                                               int millisecond) {
    // DaysInMonth gives 0 for a month outside 1 to 12, so this also rejects a bad month before
    // DayNumber uses it as an index.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    return DateTime(DayNumber(year, month, day) * TICKS_PER_DAY + hour * TICKS_PER_HOUR + minute * TICKS_PER_MINUTE +
                    second * TICKS_PER_SECOND + millisecond * TICKS_PER_MILLISECOND);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    size_t position = 0;
    auto year = Digits(text, position, 4);
    if (!year || !Expect(text, position, '-')) return std::nullopt;
    auto month = Digits(text, position, 2);
    if (!month || !Expect(text, position, '-')) return std::nullopt;
    auto day = Digits(text, position, 2);
    if (!day) return std::nullopt;
    auto date = FromCalendar(*year, *month, *day);
    if (!date) return std::nullopt;
    if (position == text.size()) return date;

    char separator = text[position++];
    if (separator != 'T' && separator != 't' && separator != ' ') return std::nullopt;
    auto hour = Digits(text, position, 2);
    if (!hour || !Expect(text, position, ':')) return std::nullopt;
    auto minute = Digits(text, position, 2);
    if (!minute) return std::nullopt;
    std::optional<int> second = 0;
    int64_t fraction = 0;
    if (Expect(text, position, ':')) {
        second = Digits(text, position, 2);
        if (!second) return std::nullopt;
        if (Expect(text, position, '.')) {
            size_t first = position;
            // The first digit is worth 1,000,000 ticks and the seventh 1, so ".25" gives
            // 2,500,000. From the eighth on the scale is 0: digits are read but add nothing.
            int64_t scale = TICKS_PER_SECOND;
            for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
                scale /= 10;
                fraction += (text[position] - '0') * scale;
            }
            if (position == first) return std::nullopt;
        }
    }
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    auto offset = ReadOffset(text, position);
    if (!offset || position != text.size()) return std::nullopt;

    int64_t local =
        date->_ticks + *hour * TICKS_PER_HOUR + *minute * TICKS_PER_MINUTE + *second * TICKS_PER_SECOND + fraction;
    // Wall time east of UTC is ahead, so 18:00+09:00 becomes 09:00Z. The shift can leave the
    // range, as 0001-01-01T00:00+09:00 does, and such a moment is refused, not clamped.
    int64_t utc = local - *offset * TICKS_PER_MINUTE;
    if (utc < 0 || utc > MAX_TICKS) return std::nullopt;
    return DateTime(utc);
}

std::string DateTime::ToIso8601(int offsetMinutes) const {
    DateTime wall = AddTicks(offsetMinutes * TICKS_PER_MINUTE);
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", wall.Year(), wall.Month(), wall.Day(),
                                   wall.Hour(), wall.Minute(), wall.Second());
    if (int fraction = wall.FractionTicks(); fraction != 0) {
        // Padding to seven digits keeps the leading zeros: 50,000 ticks become "0050000", then
        // "005".
        std::string digits = fmt::format("{:07}", fraction);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.' + digits;
    }
    if (offsetMinutes == 0) return text + 'Z';
    int size = std::abs(offsetMinutes);
    return text + fmt::format("{}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', size / 60, size % 60);
}

int64_t DateTime::UnixSeconds() const {
    return FloorDivide(_ticks - UNIX_EPOCH_TICKS, TICKS_PER_SECOND);
}

int64_t DateTime::UnixMilliseconds() const {
    return FloorDivide(_ticks - UNIX_EPOCH_TICKS, TICKS_PER_MILLISECOND);
}

int DateTime::Year() const {
    return CivilFromDayNumber(_ticks / TICKS_PER_DAY).year;
}

int DateTime::Month() const {
    return CivilFromDayNumber(_ticks / TICKS_PER_DAY).month;
}

int DateTime::Day() const {
    return CivilFromDayNumber(_ticks / TICKS_PER_DAY).day;
}

int DateTime::DayOfYear() const {
    return CivilFromDayNumber(_ticks / TICKS_PER_DAY).dayOfYear;
}

int DateTime::Hour() const {
    return static_cast<int>(_ticks % TICKS_PER_DAY / TICKS_PER_HOUR);
}

int DateTime::Minute() const {
    return static_cast<int>(_ticks % TICKS_PER_HOUR / TICKS_PER_MINUTE);
}

int DateTime::Second() const {
    return static_cast<int>(_ticks % TICKS_PER_MINUTE / TICKS_PER_SECOND);
}

int DateTime::Millisecond() const {
    return static_cast<int>(_ticks % TICKS_PER_SECOND / TICKS_PER_MILLISECOND);
}

int DateTime::FractionTicks() const {
    return static_cast<int>(_ticks % TICKS_PER_SECOND);
}

// Sunday is 0 in Weekday, so day 0 must map to 1; the order of the enumerators matters here.
Weekday DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<Weekday>((_ticks / TICKS_PER_DAY + 1) % 7);
}

IsoWeek DateTime::WeekOfYear() const {
    // The week belongs to the year of its Thursday, and counts from the first Thursday of that year.
    int64_t day = _ticks / TICKS_PER_DAY;
    int daysFromMonday = (static_cast<int>(DayOfWeek()) + 6) % 7;
    // 2027-01-01 is a Friday, 4 days after Monday; its Thursday is 2026-12-31, day 365, which
    // gives week 364 / 7 + 1 = 53 of 2026.
    CivilDate thursday = CivilFromDayNumber(day - daysFromMonday + 3);
    return {.year = thursday.year, .week = (thursday.dayOfYear - 1) / 7 + 1};
}

DateTime DateTime::Date() const {
    return DateTime(_ticks - _ticks % TICKS_PER_DAY);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    return FromTicks(SaturatingAdd(_ticks, ticks));
}

DateTime DateTime::AddSeconds(double seconds) const {
    // A double holds whole ticks exactly up to 2^53, about 28 years; longer spans can lose single
    // ticks.
    return AddTicks(RoundToLong(seconds * static_cast<double>(TICKS_PER_SECOND)));
}

DateTime DateTime::AddDays(int days) const {
    // The widening comes first, and even 64 bits can be too few for an int of days, hence the
    // saturating product.
    return AddTicks(SaturatingMul(int64_t{days}, TICKS_PER_DAY));
}

double DateTime::SecondsSince(DateTime earlier) const {
    // Negative when `earlier` is in fact later. Both counts lie in 0 to MAX_TICKS, so the
    // difference cannot overflow.
    return static_cast<double>(_ticks - earlier._ticks) / static_cast<double>(TICKS_PER_SECOND);
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    return DAYS_BEFORE_MONTH[month] - DAYS_BEFORE_MONTH[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

} // namespace ostras
