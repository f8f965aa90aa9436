/*
 * Checks the text of numbers for display: Format groups digits below a million and takes three
 * decimals and a suffix from there on, while FormatComma writes the digits out in full. The cases
 * sit at the edges, where rounding, the sign or the width of the type could change the text.
 */
#include "game/frame/NumberFormatter.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(NumberFormatter, GroupsBelowAMillionAndTakesASuffixFromOneOn) {
    struct Case {
        double value;
        const char* text;
    };
    // The value is divided by its suffix's unit and then rounded: 1234567 becomes 1.234567 and
    // reads 1.235M. Beyond the last suffix the number before it keeps growing, so 1e36 is a
    // thousand Dc.
    for (auto [value, text] : {
             Case{0, "0"},
             {999999, "999,999"},
             {12.34, "12.3"},
             {1234.56, "1,234.6"},
             {-5, "-5"},
             {-0.5, "-0.5"},
             // Below a million a fraction keeps one decimal, even where it rounds up to a million.
             {999999.5, "999,999.5"},
             {999999.96, "1,000,000.0"},
             {1000000, "1.000M"},
             {1234567, "1.235M"},
             {-2500000, "-2.500M"},
             // The suffix is chosen before rounding.
             {999999999, "1,000.000M"},
             {1e9, "1.000B"},
             {999999999999, "1,000.000B"},
             {1e12, "1.000T"},
             {1e15, "1.000Q"},
             {1e18, "1.000Qi"},
             {1e21, "1.000Sx"},
             {1e24, "1.000Sp"},
             {1e27, "1.000Oc"},
             {1e30, "1.000No"},
             {1e33, "1.000Dc"},
             {1e36, "1,000.000Dc"},
             {-1e36, "-1,000.000Dc"},
             // A fraction too small to show drops its sign with it.
             {-0.04, "0.0"},
             {std::numeric_limits<double>::quiet_NaN(), "NaN"},
             {-std::numeric_limits<double>::infinity(), "-∞"},
         })
        EXPECT_EQ(NumberFormatter::Format(value), text) << value;
}

TEST(NumberFormatter, WholeNumbersAndFloatsAreWidenedBeforeTheSignIsTaken) {
    // The lowest int64_t has no positive counterpart in its own type, so negating it there would
    // overflow. As a double it is about -9.223e18, which gives -9.223Qi.
    EXPECT_EQ(NumberFormatter::Format(std::numeric_limits<int64_t>::min()), "-9.223Qi");
    EXPECT_EQ(NumberFormatter::Format(std::numeric_limits<int64_t>::max()), "9.223Qi");
    EXPECT_EQ(NumberFormatter::Format(std::numeric_limits<int>::min()), "-2.147B");
    EXPECT_EQ(NumberFormatter::Format(-999999), "-999,999");
    EXPECT_EQ(NumberFormatter::Format(int64_t{-1000000}), "-1.000M");
    // Widening 0.1f gives slightly more than 0.1, and the single decimal hides the difference.
    EXPECT_EQ(NumberFormatter::Format(0.1f), "0.1");
    EXPECT_EQ(NumberFormatter::Format(2500000.0f), "2.500M");

    EXPECT_EQ(NumberFormatter::FormatComma(1234567), "1,234,567");
    // The lowest values again, this time with every digit kept, so a detour through double would
    // show in the int64_t case.
    EXPECT_EQ(NumberFormatter::FormatComma(std::numeric_limits<int>::min()), "-2,147,483,648");
    EXPECT_EQ(NumberFormatter::FormatComma(std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808");
}

} // namespace
} // namespace ostras
