/*
 * Checks that the clock works out the offset from UTC for the moment passed in, not for now, by
 * switching TZ between cases.
 */
#include "host/services/SystemClock.h"

#include <ctime>

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

double At(int year, int month, int day, int hour) {
    return static_cast<double>(DateTime::FromCalendar(year, month, day, hour)->UnixSeconds());
}

TEST(SystemClock, TheZoneIsTheSystemsAtTheMomentAsked) {
    struct Case {
        const char* tz;
        double utc;
        int minutes;
    };
    const SystemClock clock;
    // POSIX writes zones west of Greenwich as positive, so XYZ-5:30 is 5 * 60 + 30 = 330 minutes
    // ahead. The British rule gives 0 in January and 60 in July.
    for (auto [tz, utc, minutes] : {Case{"XYZ-5:30", At(2026, 3, 2, 12), 330},
                                    {"XYZ+3", At(2026, 3, 2, 12), -180},
                                    {"UTC0", At(2026, 3, 2, 12), 0},
                                    {"GMT0BST,M3.5.0/1,M10.5.0", At(2026, 1, 15, 12), 0},
                                    {"GMT0BST,M3.5.0/1,M10.5.0", At(2026, 7, 15, 12), 60}}) {
        const ScopedEnvironment zone("TZ", tz);
        EXPECT_EQ(clock.UtcOffsetMinutes(utc), minutes) << tz << " at " << utc;
    }
    tzset();
}

} // namespace
} // namespace ostras
