/*
 * Checks DateTime, which counts ticks of 100 nanoseconds from the start of year 1 in UTC, against
 * worked values. The tests convert between ticks, Unix time, calendar fields and ISO 8601 text,
 * mostly from tables of cases. They dwell on the edges: leap days, moments before 1970, ISO weeks
 * that belong to a neighbouring year, and both ends of the range. Bad calendar fields and bad text
 * give an empty result, while arithmetic that leaves the range stops at its end.
 */
#include "base/DateTime.h"

#include <gtest/gtest.h>

namespace ostras {

TEST(DateTime, ConvertsBetweenUnixTimeTicksAndText) {
    struct Case {
        const char* text;
        int64_t unixSeconds;
        int64_t ticks;
    };
    // 1970 begins 62,135,596,800 seconds after year 1, which at 10,000,000 ticks a second is
    // 621,355,968,000,000,000. The first row adds 1,798,448,400 seconds, or 17,984,484,000,000,000
    // ticks, to that.
    for (auto [text, unixSeconds, ticks] : {Case{"2026-12-28T09:00:00Z", 1'798'448'400, 639'340'452'000'000'000},
                                            {"1970-01-01T00:00:00Z", 0, 621'355'968'000'000'000},
                                            {"2000-02-29T23:59:59Z", 951'868'799, 630'874'655'990'000'000},
                                            {"0001-01-01T00:00:00Z", -62'135'596'800, 0}}) {
        DateTime time = DateTime::FromUnixSeconds(unixSeconds);
        EXPECT_EQ(time.Ticks(), ticks) << text;
        EXPECT_EQ(time.UnixSeconds(), unixSeconds) << text;
        EXPECT_EQ(time.UnixMilliseconds(), unixSeconds * 1000) << text;
        EXPECT_EQ(time.ToIso8601(), text);
        EXPECT_EQ(DateTime::ParseIso8601(text), time) << text;
    }
    // Before 1970, a moment belongs to the second that contains it.
    DateTime halfBefore = DateTime::FromTicks(621'355'967'995'000'000);
    // The moment is 5,000,000 ticks, half a second, before 1970. Division that cuts towards zero
    // would give second 0 here; rounding down gives -1.
    EXPECT_EQ(halfBefore.UnixSeconds(), -1);
    EXPECT_EQ(halfBefore.UnixMilliseconds(), -500);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'798'448'400'123).Ticks(), 639'340'452'001'230'000);
}

TEST(DateTime, KnowsTheCalendar) {
    struct Case {
        int year, month, day;
        Weekday weekday;
        int dayOfYear;
        IsoWeek week;
    };
    for (auto [year, month, day, weekday, dayOfYear, week] : {
             // An ISO week belongs to the year that holds its Thursday. The week of Monday
             // 2025-12-29 has its Thursday on 2026-01-01, so it is week 1 of 2026; Friday
             // 2027-01-01 follows Thursday 2026-12-31 and so falls in week 53 of 2026.
             Case{2026, 12, 28, Weekday::Monday, 362, {2026, 53}},
             {2025, 12, 29, Weekday::Monday, 363, {2026, 1}},
             {2026, 1, 1, Weekday::Thursday, 1, {2026, 1}},
             {2027, 1, 1, Weekday::Friday, 1, {2026, 53}},
             {2024, 12, 30, Weekday::Monday, 365, {2025, 1}},
             {2021, 1, 3, Weekday::Sunday, 3, {2020, 53}},
             {2020, 12, 31, Weekday::Thursday, 366, {2020, 53}},
             {2000, 3, 1, Weekday::Wednesday, 61, {2000, 9}},
             {1, 1, 1, Weekday::Monday, 1, {1, 1}},
             {9999, 12, 31, Weekday::Friday, 365, {9999, 52}},
         }) {
        // A time one millisecond short of 23:59:59 shows that no field is rounded up, and that
        // Date() cuts back to midnight.
        DateTime time = *DateTime::FromCalendar(year, month, day, 23, 59, 58, 999);
        EXPECT_EQ(time.Year(), year);
        EXPECT_EQ(time.Month(), month);
        EXPECT_EQ(time.Day(), day);
        EXPECT_EQ(time.Hour(), 23);
        EXPECT_EQ(time.Minute(), 59);
        EXPECT_EQ(time.Second(), 58);
        EXPECT_EQ(time.Millisecond(), 999);
        EXPECT_EQ(time.DayOfWeek(), weekday) << year << "-" << month << "-" << day;
        EXPECT_EQ(time.DayOfYear(), dayOfYear) << year << "-" << month << "-" << day;
        EXPECT_EQ(time.WeekOfYear(), week) << year << "-" << month << "-" << day;
        EXPECT_EQ(time.Date(), DateTime::FromCalendar(year, month, day));
    }
    // A day the month lacks is refused, not carried over into the next month. 1900 has no 29
    // February, being divisible by 100 but not by 400.
    EXPECT_FALSE(DateTime::FromCalendar(2023, 2, 29));
    EXPECT_TRUE(DateTime::FromCalendar(2024, 2, 29));
    EXPECT_FALSE(DateTime::FromCalendar(1900, 2, 29));
    EXPECT_FALSE(DateTime::FromCalendar(0, 1, 1));
    EXPECT_FALSE(DateTime::FromCalendar(10000, 1, 1));
    EXPECT_FALSE(DateTime::FromCalendar(2026, 4, 31));
    EXPECT_FALSE(DateTime::FromCalendar(2026, 1, 1, 24));
}

TEST(DateTime, ReadsIso8601WithFractionsAndOffsets) {
    constexpr int64_t NINE_UTC = 639'340'452'000'000'000; // 2026-12-28T09:00:00Z
    struct Case {
        const char* text;
        int64_t ticks;
    };
    // The offset is taken off to reach UTC: 18:00+09:00 and 04:30-04:30 are both 09:00. Text
    // without a zone counts as UTC, and a date alone means midnight, nine hours of 36,000,000,000
    // ticks earlier. Digits past the seventh are cut, not rounded.
    for (auto [text, ticks] : {Case{"2026-12-28T18:00:00.123+09:00", NINE_UTC + 1'230'000},
                               {"2026-12-28T09:00:00z", NINE_UTC},
                               {"2026-12-28 09:00", NINE_UTC},
                               {"2026-12-28t09:00:00", NINE_UTC},
                               {"2026-12-28", NINE_UTC - 9 * 36'000'000'000},
                               {"2026-12-28T09:00:00.1234567891Z", NINE_UTC + 1'234'567},
                               {"2026-12-28T04:30:00-04:30", NINE_UTC},
                               {"2026-12-28T18:00:00+0900", NINE_UTC},
                               {"2026-12-29T00:00:00+15", NINE_UTC},
                               {"9999-12-31T23:59:59.9999999Z", DateTime::MAX_TICKS}})
        EXPECT_EQ(DateTime::ParseIso8601(text).value_or(DateTime{}).Ticks(), ticks) << text;
    // The last rows but one are valid until their offset is applied: one falls an hour before tick
    // 0, the other passes the end of 9999. Parsing refuses them where the Add methods would clamp.
    for (const char* bad : {"", "2026-13-01", "2026-02-29", "26-12-28", "2026-12-28T09", "2026-12-28T24:00:00Z",
                            "2026-12-28T09:60:00Z", "2026-12-28T09:00:60Z", "2026-12-28T09:00:00.Z",
                            "2026-12-28T09:00:00+24:00", "2026-12-28T09:00:00Zjunk", "2026-12-28T09:00:00 Z",
                            "2026/12/28", "0001-01-01T00:00:00+01:00", "9999-12-31T23:59:59-01:00", "2026-1x-28"})
        EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
}

TEST(DateTime, WritesIso8601AndSaturates) {
    DateTime time = DateTime::FromUnixMilliseconds(1'798'448'400'123);
    EXPECT_EQ(time.ToIso8601(), "2026-12-28T09:00:00.123Z");
    // The argument is an offset in minutes: 540 is nine hours ahead, -270 four and a half behind.
    // It changes the text but not the moment, as the parse below shows.
    EXPECT_EQ(time.ToIso8601(540), "2026-12-28T18:00:00.123+09:00");
    EXPECT_EQ(time.ToIso8601(-270), "2026-12-28T04:30:00.123-04:30");
    EXPECT_EQ(DateTime::ParseIso8601(time.ToIso8601(-270)), time);
    // Four ticks are 400 nanoseconds. The fraction is written as far as its last digit that is not
    // zero, up to seven places.
    EXPECT_EQ(time.AddTicks(4).ToIso8601(), "2026-12-28T09:00:00.1230004Z");

    // INT64_MAX seconds times 10,000,000 does not fit 64 bits, so the limit has to act before the
    // multiplication.
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX).Ticks(), DateTime::MAX_TICKS);
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MIN).Ticks(), 0);
    EXPECT_EQ(time.AddSeconds(-1e30).Ticks(), 0);
    EXPECT_EQ(time.AddDays(INT32_MAX).Ticks(), DateTime::MAX_TICKS);
    DateTime leapEve = *DateTime::FromCalendar(2024, 2, 28, 12);
    EXPECT_EQ(leapEve.AddDays(1).ToIso8601(), "2024-02-29T12:00:00Z");
    // Two days less half a second from noon on 28 February passes the leap day and ends just
    // before noon on 1 March.
    EXPECT_EQ(leapEve.AddSeconds(2 * 86400 - 0.5).ToIso8601(), "2024-03-01T11:59:59.5Z");
    EXPECT_DOUBLE_EQ(leapEve.AddDays(2).SecondsSince(leapEve), 172'800.0);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
    // A month that does not exist has 0 days, so no day number can be valid in it.
    EXPECT_EQ(DateTime::DaysInMonth(2026, 13), 0);
}

} // namespace ostras
