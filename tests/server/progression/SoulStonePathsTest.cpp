#include "server/progression/SoulStonePaths.h"

#include <map>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/Guid.h"
#include "rules/items/RuneTable.h"
#include "tests/server/ServerHarness.h"

namespace ostras::server {
namespace {

class SoulStoneServer : public ServerHarness {
protected:
    /// A record holding `souls` divine souls and a stone at `level` with `exp`.
    static std::string Record(int64_t souls, int level = 1, int exp = 0, int64_t rolls = 0) {
        return fmt::format(R"({{"itemInventoryData":{{"itemIds":["gold_box","divine_soul"],"quantities":[1,{}]}},)"
                           R"("soulStoneData":{{"level":{},"currentExp":{},"totalRolls":{}}}}})",
                           souls, level, exp, rolls);
    }

    Response Convert(const Device& device, int souls, std::string settlement = {}) {
        if (settlement.empty()) settlement = Guid::NewV4(ids).ToString();
        return Post("/rune/convert", fmt::format(R"({{"souls":{}}})", souls), device.idToken,
                    {{SETTLEMENT_HEADER, settlement}});
    }

    ConvertResponse Converted(const Device& device, int souls) {
        Response reply = Convert(device, souls);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Read<ConvertResponse>(reply);
    }

    Random ids{5};
};

/// Every soul has its rolls, every roll at least a shard of a real rune, and the groups are their exact sum.
void ExpectWellFormed(const ConvertResponse& reply) {
    ASSERT_TRUE(reply.perSoul);
    ASSERT_TRUE(reply.grouped);
    ASSERT_EQ(static_cast<int>(reply.perSoul->size()), reply.soulsSpent);
    std::map<std::pair<int, int>, int64_t> summed;
    for (const SoulRolls& soul : *reply.perSoul) {
        ASSERT_TRUE(soul.rolls);
        ASSERT_FALSE(soul.rolls->empty());
        for (const ConvertEntry& roll : *soul.rolls) {
            EXPECT_TRUE(RuneTable::IsKnownType(static_cast<RuneType>(roll.runeType))) << roll.runeType;
            EXPECT_TRUE(RuneTable::IsKnownRarity(static_cast<RuneRarity>(roll.runeRarity))) << roll.runeRarity;
            EXPECT_GE(roll.amount, 1);
            summed[{roll.runeType, roll.runeRarity}] += roll.amount;
        }
    }
    std::map<std::pair<int, int>, int64_t> grouped;
    for (const ConvertEntry& entry : *reply.grouped) {
        EXPECT_FALSE(grouped.contains({entry.runeType, entry.runeRarity})) << "a pair is grouped once";
        grouped[{entry.runeType, entry.runeRarity}] += entry.amount;
    }
    EXPECT_EQ(grouped, summed);
}

TEST_F(SoulStoneServer, ConsumesTheSoulsHeldAndGrowsTheStone) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, Record(25)).status, 200);

    ConvertResponse fed = Converted(player, 20);
    ExpectWellFormed(fed);
    EXPECT_EQ(fed.soulsSpent, 20);
    EXPECT_EQ(fed.level, 2) << "20 experience: 9 to level 2, 11 toward the 13 of level 3";
    EXPECT_EQ(fed.currentExp, 11);
    EXPECT_EQ(fed.totalRolls, 20);

    // The client uploads what it applied; asking for more than is held consumes only what is.
    ASSERT_EQ(Save(player, Record(5, fed.level, fed.currentExp, fed.totalRolls)).status, 200);
    ConvertResponse rest = Converted(player, 400);
    ExpectWellFormed(rest);
    EXPECT_EQ(rest.soulsSpent, 5);
    EXPECT_EQ(rest.level, 3);
    EXPECT_EQ(rest.currentExp, 3);
    EXPECT_EQ(rest.totalRolls, 25);

    ASSERT_EQ(Save(player, Record(0, rest.level, rest.currentExp, rest.totalRolls)).status, 200);
    ConvertResponse none = Converted(player, 3);
    ASSERT_TRUE(none.perSoul) << "a feed with nothing to consume is an empty success, never a missing list";
    EXPECT_TRUE(none.perSoul->empty());
    EXPECT_EQ(none.soulsSpent, 0);
    EXPECT_EQ(none.level, 3);
}

TEST_F(SoulStoneServer, TheRollCounterNeverFallsBehindTheFeedsKept) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, Record(10)).status, 200);
    EXPECT_EQ(Converted(player, 10).totalRolls, 10);
    // A record that lags behind (the reply was applied, the upload not yet made) still counts every roll.
    ASSERT_EQ(Save(player, Record(10)).status, 200);
    EXPECT_EQ(Converted(player, 4).totalRolls, 14);
}

TEST_F(SoulStoneServer, AFeedNeedsASettlementAndAFeedAtTheTopGivesShardsOnly) {
    Device player = NewPlayer();
    ASSERT_EQ(Save(player, Record(50, 500)).status, 200);
    EXPECT_EQ(Post("/rune/convert", R"({"souls":5})", player.idToken).status, 400) << "no settlement id";

    ConvertResponse top = Converted(player, 50);
    ExpectWellFormed(top);
    EXPECT_EQ(top.level, 500);
    EXPECT_EQ(top.currentExp, 0);
}

TEST(SoulConversion, FiftyThousandSoulsComeBackWellFormed) {
    Random random{3};
    ConvertResponse reply = ConvertSouls(50000, {.level = 1, .currentExp = 0}, 7, random);
    ExpectWellFormed(reply);
    EXPECT_EQ(reply.totalRolls, 50007);
    // 50,000 experience, short of the 79,232 of the whole curve: the levels passed and the rest add up to it.
    int64_t spent = reply.currentExp;
    for (int level = 1; level < reply.level; ++level) spent += SoulStoneCurve::ExpRequired(level);
    EXPECT_EQ(spent, 50000);
    EXPECT_LT(reply.currentExp, SoulStoneCurve::ExpRequired(reply.level));
    // The rarities come up about as often as the table says: 1 % Legend is some 500 of 50,000 rolls.
    int64_t legends = 0;
    for (const SoulRolls& soul : *reply.perSoul)
        for (const ConvertEntry& roll : *soul.rolls) legends += roll.runeRarity == 3 ? 1 : 0;
    EXPECT_GT(legends, 380);
    EXPECT_LT(legends, 620);
}

} // namespace
} // namespace ostras::server
