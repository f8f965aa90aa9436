/*
 * Checks the battle pass definitions against figures written out by hand, from two sides.
 * ExpectTotals compares the summed rewards of one track, item by item and in order, while the
 * second test reads the definitions themselves, looks them up by id and samples single nodes. A
 * changed reward therefore shows up in a track's total, and also in the node table if that node is
 * sampled.
 */
#include "rules/shop/BattlePass.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

struct Total {
    const char* itemId;
    int64_t quantity;
};

// The sizes are asserted first because the loop reads totals by position. A failed ASSERT returns
// from this helper alone, so the calling test goes on with its next track.
void ExpectTotals(std::string_view passId, BattlePassTrack track, std::initializer_list<Total> expected) {
    std::vector<BattlePassTrackTotal> totals = BattlePassTrackTotals(passId, track);
    ASSERT_EQ(totals.size(), expected.size()) << passId;
    size_t index = 0;
    for (const Total& want : expected) {
        EXPECT_EQ(totals[index].itemId, want.itemId) << passId << " entry " << index;
        EXPECT_EQ(totals[index].quantity, want.quantity) << passId << " " << want.itemId;
        ++index;
    }
}

TEST(BattlePassDefs, TracksSumInTheOrderTheirItemsFirstAppear) {
    ExpectTotals(PASS_ATTENDANCE, BattlePassTrack::Premium,
                 {{"diamond", 220000}, {"universal_dungeon_ticket", 20}, {"divine_soul", 600}});
    ExpectTotals(PASS_ATTENDANCE, BattlePassTrack::Free, {{"diamond", 22000}});
    ExpectTotals(
        PASS_GROWTH, BattlePassTrack::Premium,
        {{"diamond", 400000}, {"universal_dungeon_ticket", 150}, {"divine_soul", 1020}, {"targeted_gacha", 300}});
    ExpectTotals(PASS_GROWTH, BattlePassTrack::Free, {{"diamond", 36000}});
    // An unknown pass id gives an empty list, not a failure.
    EXPECT_TRUE(BattlePassTrackTotals("season", BattlePassTrack::Free).empty());
}

TEST(BattlePassDefs, HoldBothPassesWithTheirThresholdsAndPrices) {
    ASSERT_EQ(BattlePassDefs().size(), 2u);
    const BattlePassDef& attendance = BattlePassDefs()[0];
    const BattlePassDef& growth = BattlePassDefs()[1];
    EXPECT_EQ(attendance.id, "daily_attendance");
    EXPECT_EQ(growth.id, "growth");
    // Addresses are compared here, so the lookup has to return the entry of the list itself and
    // not a copy. Ids match by exact case, as the next line shows.
    EXPECT_EQ(FindBattlePassDef("growth"), &growth);
    EXPECT_EQ(FindBattlePassDef("Growth"), nullptr);

    struct Case {
        const BattlePassDef* def;
        int node;
        int32_t points;
        const char* premiumItem;
        int32_t premiumQuantity;
    };
    // Nodes count from 0 but points from the first step: attendance asks one point a node, so node
    // 13 needs 14, and growth asks twenty, so node 17 needs 18 × 20 = 360.
    for (auto [def, node, points, item, quantity] : {Case{&attendance, 0, 1, "diamond", 10000},
                                                     {&attendance, 19, 20, "diamond", 25000},
                                                     {&attendance, 13, 14, "universal_dungeon_ticket", 5},
                                                     {&growth, 0, 20, "diamond", 60000},
                                                     {&growth, 17, 360, "divine_soul", 170},
                                                     {&growth, 18, 380, "diamond", 40000},
                                                     {&growth, 19, 400, "targeted_gacha", 300}}) {
        const BattlePassNode* found = def->Node(node);
        ASSERT_NE(found, nullptr) << def->id << " " << node;
        EXPECT_EQ(found->requiredPoints, points) << def->id << " " << node;
        EXPECT_EQ(found->premium.itemId, item) << def->id << " " << node;
        EXPECT_EQ(found->premium.quantity, quantity) << def->id << " " << node;
    }
    EXPECT_EQ(growth.Node(19)->free.quantity, 1800);
    // Growth's nodes run from 0 to 19, and an index on either side gives null.
    EXPECT_EQ(growth.Node(20), nullptr);
    EXPECT_EQ(growth.Node(-1), nullptr);
    EXPECT_EQ(attendance.premiumPrice, 1000);
    EXPECT_EQ(growth.premiumPrice, 4000);
    EXPECT_EQ(attendance.seasonDays, 30);
    EXPECT_EQ(growth.seasonDays, 0);
}

} // namespace
} // namespace ostras
