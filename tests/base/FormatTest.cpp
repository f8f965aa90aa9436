/*
 * Checks the text that numbers, dates and filled templates turn into. Numbers and dates are tried
 * pattern by pattern; Fill then uses the same patterns after the colon of a place. A pattern or
 * place that cannot be understood still yields text, and the error goes to the log, where a
 * log::Recording counts it.
 */
#include "base/Format.h"

#include <gtest/gtest.h>

#include "base/Log.h"

namespace ostras {

// Rounding works on the shortest decimal digits of the value, not on its exact binary value. The
// double 1.005 lies slightly below 1.005, yet gives 1.01. The type matters too: 0.45f has the
// digits 0.45 and gives 0.5, but widened to a double it is 0.44999998..., which gives 0.4.
TEST(Format, NumbersRoundHalfAwayFromZeroOnTheirDigits) {
    struct Case {
        format::Arg value;
        const char* pattern;
        const char* expected;
    };
    for (const auto& [value, pattern, expected] : {
             // A result that rounds to zero loses its minus sign, as -0.4 does. Percent patterns
             // multiply by 100 before rounding: -0.0525 becomes -5.25, then -5.3. D2 pads the
             // digits without counting the sign, and # leaves out a digit that 0 would write.
             Case{1234567, "N0", "1,234,567"},
             {-1234567.5, "N0", "-1,234,568"},
             {999.5, "N0", "1,000"},
             {0.5, "N0", "1"},
             {-0.4, "N0", "0"},
             {1234.56, "N1", "1,234.6"},
             {999.999999, "N3", "1,000.000"},
             {1.234567, "N3", "1.235"},
             {1234.5, "N", "1,234.50"},
             {INT64_MIN, "N0", "-9,223,372,036,854,775,808"},
             {UINT64_MAX, "N0", "18,446,744,073,709,551,615"},
             {2.5, "F0", "3"},
             {-2.5, "F0", "-3"},
             {1.005, "F2", "1.01"},
             {0.125, "F2", "0.13"},
             {1234.5, "F1", "1234.5"},
             {7, "F2", "7.00"},
             {3.14159, "F", "3.14"},
             {9.96, "F1", "10.0"},
             {0.45f, "F1", "0.5"},
             {static_cast<double>(0.45f), "F1", "0.4"},
             {0.125, "P1", "12.5%"},
             {0.5f, "P0", "50%"},
             {-0.0525, "P1", "-5.3%"},
             {0.1234, "P", "12.34%"},
             {12.3456, "P1", "1,234.6%"},
             {5, "D2", "05"},
             {-5, "D2", "-05"},
             {123, "D2", "123"},
             {2.5, "D", "3"},
             {2.0, "0.#", "2"},
             {2.25, "0.#", "2.3"},
             {0.04, "0.#", "0"},
             {-0.04, "0.#", "0"},
             {1.5, "0.00", "1.50"},
             {1.23456, "0.###", "1.235"},
             {1234.5, "#,##0.0", "1,234.5"},
             {0.5, "#.##", ".5"},
             {42, "0 'pts'", "42 pts"},
             {0.256, "0.#%", "25.6%"},
             {0.1, "", "0.1"},
             {0.1f, "", "0.1"},
             {1e21, "", "1000000000000000000000"},
             {-1.5e-7, "", "-0.00000015"},
             {-0.0, "", "0"},
             {NAN, "N0", "NaN"},
             {-INFINITY, "F2", "-∞"},
         })
        EXPECT_EQ(value.ToString(pattern), expected) << pattern << " of " << expected;
}

TEST(Format, UnknownPatternsAreReported) {
    log::Recording log;
    // A number with a pattern it does not know is written plainly and logs one error, so these two
    // calls make two.
    EXPECT_EQ(format::Number(12.5, "Q"), "12.5");
    EXPECT_EQ(format::Number(7, "yyyy"), "7");
    EXPECT_EQ(log.Count(log::Level::Error), 2);
}

TEST(Format, DatesUseTheGivenZone) {
    DateTime time = *DateTime::FromCalendar(2026, 12, 28, 9, 5, 3);
    // 1,234,567 ticks are 0.1234567 seconds, so a lost or swapped digit of the fraction would
    // show.
    DateTime precise = time.AddTicks(1'234'567);
    struct Case {
        DateTime time;
        const char* pattern;
        int offsetMinutes;
        const char* expected;
    };
    for (auto [when, pattern, offset, expected] : {
             // The offset moves the clock before the fields are taken: 540 minutes turn 09:05 into
             // 18:05, and 20:00 on 31 December into the next year. Only "u" stays in UTC here
             // despite its offset. F drops trailing zeros, and the dot as well when nothing
             // follows it.
             Case{time, "yyyy-MM-dd HH:mm", 0, "2026-12-28 09:05"},
             {time, "MM/dd", 0, "12/28"},
             {time, "HH:mm:ss", 0, "09:05:03"},
             {time, "MMM dd, HH:mm", 0, "Dec 28, 09:05"},
             {time, "dddd d MMMM yy", 0, "Monday 28 December 26"},
             {time, "ddd M/d h:mm tt", 0, "Mon 12/28 9:05 AM"},
             {time, "'Day' d", 0, "Day 28"},
             {time, "ss.FFF", 0, "03"},
             {precise, "ss.FFFFFFF", 0, "03.1234567"},
             {precise, "fff", 0, "123"},
             {precise, "o", 0, "2026-12-28T09:05:03.1234567Z"},
             {time, "s", 0, "2026-12-28T09:05:03"},
             {time, "u", 540, "2026-12-28 09:05:03Z"},
             {time, "HH:mm, d MMM", 540, "18:05, 28 Dec"},
             {time, "h tt K", 540, "6 PM +09:00"},
             {time, "HH:mm zzz", -270, "04:35 -04:30"},
             {*DateTime::FromCalendar(2026, 12, 31, 20, 0), "yyyy-MM-dd", 540, "2027-01-01"},
         })
        EXPECT_EQ(format::Date(when, pattern, offset), expected) << pattern;
}

TEST(Format, FillsPlacesInOnePass) {
    DateTime time = *DateTime::FromCalendar(2026, 12, 28, 9, 5, 3);
    EXPECT_EQ(format::Fill("{0} failed — result: {1}", {"GET /config", "timeout"}),
              "GET /config failed — result: timeout");
    EXPECT_EQ(format::Fill("{0}-W{1:D2}", {2026, 1}), "2026-W01");
    EXPECT_EQ(format::Fill("Crit={0:P1}/{1:F2} ({2})", {0.25f, 1.5, true}), "Crit=25.0%/1.50 (true)");
    EXPECT_EQ(format::Fill("{1} before {0}, {1} again", {"b", "a"}), "a before b, a again");
    // The inserted "{1}" must stay as it is; replacing one place after another over the whole text
    // would turn it into x.
    EXPECT_EQ(format::Fill("{0} and {1}", {"{1}", "x"}), "{1} and x");
    EXPECT_EQ(format::Fill("{{0}} is {0}", {7}), "{0} is 7");
    EXPECT_EQ(format::Fill("server: {0:HH:mm:ss}, {0}", {time}), "server: 09:05:03, 2026-12-28T09:05:03Z");
    EXPECT_EQ(format::Fill("{0}", {std::string("owned")}), "owned");

    log::Recording log;
    // The index is past the two arguments, not a number, never closed, negative or led by a space.
    // The template comes back untouched with one error for each, five in all.
    for (const char* broken : {"{2}", "{x}", "{0", "{-1}", "{ 0}"})
        EXPECT_EQ(format::Fill(broken, {"a", "b"}), broken) << broken;
    EXPECT_EQ(log.Count(log::Level::Error), 5);
    // A closing brace on its own opens no place, so it is plain text.
    EXPECT_EQ(format::Fill("a } b", {}), "a } b");
}

} // namespace ostras
