/*
 * Checks version comparison part by part, including missing and unreadable parts.
 */
#include "rules/frame/AppVersion.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(AppVersion, ComparesDottedVersionsByNumber) {
    struct Case {
        const char* version;
        const char* minimum;
        bool older;
    };
    // 2 is below 10 as a number, so 1.2.9 is older than 1.10. Missing, empty or non-numeric parts
    // count as 0, so 2b.0 reads as 0.0. A wholly empty version on either side is never older.
    for (auto [version, minimum, older] : {
             Case{"1.2.9", "1.10", true},
             {"2.0", "1.99.99", false},
             {"1.2", "1.2.0", false},
             {"1.2.0", "1.2", false},
             {"1.10", "1.9", false},
             {"1.4.2", "1.4.2", false},
             {"", "1.0", false},
             {"1.0", "", false},
             {"1.b", "1.1", true},
             {"2b.0", "1.0", true},
             {"1.2.3.4", "1.2.3.5", true},
             {"1..5", "1.0.4", false},
         })
        EXPECT_EQ(IsOlderVersion(version, minimum), older) << version << " against " << minimum;
}

} // namespace
} // namespace ostras
