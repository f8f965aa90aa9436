/*
 * Checks that the hand-driven clock ignores negative and NaN steps, and that its default start is
 * a fixed Monday.
 */
#include "engine/services/Clock.h"

#include <cmath>

#include <gtest/gtest.h>

#include "base/DateTime.h"

namespace ostras {
namespace {

TEST(SteppedClock, MovesOnlyForwardAndOnlyWhenTold) {
    SteppedClock clock(1000.0);
    clock.Advance(1.0 / 60.0);
    clock.Advance(-5.0);
    clock.Advance(std::nan(""));
    EXPECT_DOUBLE_EQ(clock.UtcNow(), 1000.0 + 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(clock.RealSeconds(), 1.0 / 60.0);
    clock.Advance(3.0 * 3600.0);
    // Both readings move by the same amount, so their difference stays at the start time.
    EXPECT_DOUBLE_EQ(clock.UtcNow() - clock.RealSeconds(), 1000.0);

    DateTime start = DateTime::FromUnixSeconds(static_cast<int64_t>(SteppedClock().UtcNow()));
    EXPECT_EQ(start.ToIso8601(), "2026-03-02T10:00:00Z");
    EXPECT_EQ(start.DayOfWeek(), Weekday::Monday);
}

} // namespace
} // namespace ostras
