/*
 * Holds rounding, narrowing, arithmetic and parsing to fixed edge rules. A numeric result that
 * does not fit stops at the nearest limit and NaN becomes 0, whereas text that does not fit its
 * type is refused outright.
 */
#include "base/Numbers.h"

#include <gtest/gtest.h>

namespace ostras {

TEST(Numbers, RoundsHalfToEvenAndSaturates) {
    struct Case {
        double value;
        int64_t expected;
    };
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and taking the floor would
    // give 1. 4503599627370497 is 2^52 + 1, where adding 0.5 would round up to the next even
    // number.
    for (auto [value, expected] : {Case{2.5, 2},
                                   {3.5, 4},
                                   {-2.5, -2},
                                   {-3.5, -4},
                                   {0.49999999999999994, 0},
                                   {2.6, 3},
                                   {-2.6, -3},
                                   {4503599627370497.0, 4503599627370497},
                                   {1e300, INT64_MAX},
                                   {-1e300, INT64_MIN},
                                   {NAN, 0}})
        EXPECT_EQ(RoundToLong(value), expected) << value;
    EXPECT_EQ(RoundToInt(0.5f), 0);
    EXPECT_EQ(RoundToInt(1.5f), 2);
    EXPECT_EQ(RoundToInt(3e9), INT32_MAX);
    EXPECT_EQ(RoundToInt(-3e9), INT32_MIN);
}

TEST(Numbers, NarrowingSaturates) {
    // A plain narrowing would keep the low 32 bits and give 705032704.
    EXPECT_EQ(SaturateCast<int>(int64_t{5'000'000'000}), INT32_MAX);
    EXPECT_EQ(SaturateCast<int>(int64_t{-5'000'000'000}), INT32_MIN);
    EXPECT_EQ(SaturateCast<uint32_t>(-1), 0u);
    EXPECT_EQ(SaturateCast<uint8_t>(300), 255);
    EXPECT_EQ(SaturateCast<int64_t>(UINT64_MAX), INT64_MAX);
    // Casting drops the fraction, where RoundToInt would go to -3.
    EXPECT_EQ(SaturateCast<int>(-2.9), -2);
    EXPECT_EQ(SaturateCast<int64_t>(1e20f), INT64_MAX);
    // This double is 2^64, one above UINT64_MAX. The limit itself rounds to 2^64 as a double, so a
    // test for "greater than the limit" would miss it.
    EXPECT_EQ(SaturateCast<uint64_t>(1.8446744073709552e19), UINT64_MAX);
    EXPECT_EQ(SaturateCast<uint32_t>(4294967295.0), UINT32_MAX);
    EXPECT_EQ(SaturateCast<int>(NAN), 0);
}

TEST(Numbers, CurrencyArithmeticStopsAtTheEnds) {
    EXPECT_EQ(SaturatingAdd(INT64_MAX - 5, 10), INT64_MAX);
    EXPECT_EQ(SaturatingAdd(INT64_MIN + 5, -10), INT64_MIN);
    EXPECT_EQ(SaturatingAdd(int64_t{1'000}, -1'500), -500);
    // Unsigned subtraction would wrap to 4294967294; the lower end here is 0.
    EXPECT_EQ(SaturatingSub(3u, 5u), 0u);
    EXPECT_EQ(SaturatingSub(INT64_MIN, 1), INT64_MIN);
    // The product, 1.2e19, exceeds the int64_t limit of about 9.22e18; the signs of the factors
    // decide which end it stops at.
    EXPECT_EQ(SaturatingMul(int64_t{3'000'000'000}, 4'000'000'000), INT64_MAX);
    EXPECT_EQ(SaturatingMul(int64_t{-3'000'000'000}, 4'000'000'000), INT64_MIN);
    EXPECT_EQ(SaturatingMul(int64_t{-3'000'000'000}, -4'000'000'000), INT64_MAX);
    EXPECT_EQ(SaturatingMul(int64_t{1'250}, 80'000), 100'000'000);
}

TEST(Numbers, TypedNumbersParseWholeOrNotAtAll) {
    EXPECT_EQ(ParseInteger<int>("42"), 42);
    EXPECT_EQ(ParseInteger<int>("-7"), -7);
    EXPECT_EQ(ParseInteger<int64_t>("9223372036854775807"), INT64_MAX);
    // 2147483648 is one above INT32_MAX and is refused, not saturated.
    for (const char* bad : {"", " 42", "42 ", "42x", "+5", "0x10", "2147483648", "1.5", "-"})
        EXPECT_FALSE(ParseInteger<int>(bad)) << bad;
    EXPECT_FALSE(ParseInteger<uint32_t>("-1"));
    EXPECT_EQ(ParseDouble("12.5"), 12.5);
    EXPECT_EQ(ParseDouble("-3e2"), -300.0);
    // 1e999 overflows a double, so it is refused like a written infinity.
    for (const char* bad : {"", "nan", "inf", "1e999", "1,5", "2.5kg"}) EXPECT_FALSE(ParseDouble(bad)) << bad;
}

} // namespace ostras
