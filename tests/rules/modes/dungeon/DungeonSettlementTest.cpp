/*
 * Checks the JSON bodies that report a dungeon run, a sweep and a Crucible score. Bodies are
 * compared as exact text, so field order and number format count, and one is read back to show
 * that escaping survives the round trip.
 */
#include "rules/modes/dungeon/DungeonSettlement.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(DungeonBodies, AreWrittenAsTheServerReadsThem) {
    // The kill count and target are not sent themselves; they become one ratio, 37 / 100 = 0.37.
    EXPECT_EQ(DungeonRunBody("gold_vault", 12, false, 37, 100),
              R"({"dungeonId":"gold_vault","mode":"run","floor":12,"success":false,"killRatio":0.37})");
    EXPECT_EQ(DungeonSweepBody("hollow_archives", 3), R"({"dungeonId":"hollow_archives","mode":"sweep","runs":3})");
    // The damage is far above the 32-bit range and must be written as a plain integer, without an
    // exponent.
    EXPECT_EQ(CrucibleScoreBody(1'400'000'000'000), R"({"dungeonType":"Crucible","totalDamage":1400000000000})");

    // An id with a quote or a backslash stays one string.
    Result<DungeonRunRequest> read = json::Read<DungeonRunRequest>(DungeonRunBody("a\"b\\c\n", 1, true, 1, 1));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read->dungeonId, "a\"b\\c\n");
    EXPECT_EQ(read->mode, "run");
    EXPECT_TRUE(read->success);
}

TEST(DungeonBodies, WriteTheKillRatioWithAtMostFourDecimals) {
    struct Case {
        int kills, target;
        const char* text;
    };
    // The last digit is rounded, so 2 of 3 gives 0.6667, and trailing zeros are dropped, so a full
    // ratio is just 1. A target of zero gives 0 without dividing.
    for (auto [kills, target, text] :
         {Case{37, 100, "0.37"}, {100, 100, "1"}, {1, 3, "0.3333"}, {2, 3, "0.6667"}, {0, 100, "0"}, {5, 0, "0"}})
        EXPECT_EQ(KillRatioText(kills, target), text) << kills << " of " << target;
}

} // namespace
} // namespace ostras
