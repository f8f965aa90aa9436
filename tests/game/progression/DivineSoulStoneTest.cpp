/*
 * Feeds divine souls to the stone and checks that stock, runes and stone change together or not at
 * all. The server path runs from the item stock through an uploaded record to Consume, whose
 * callback reports success and the rolls of each soul. By then the souls are spent, the shards
 * credited and the experience added. Other tests skip the server and hand replies or save data
 * straight to the stone, to check the ranges it enforces.
 */
#include "game/progression/DivineSoulStone.h"

#include <gtest/gtest.h>

#include "game/items/RuneSystem.h"
#include "rules/frame/PlayerSaveData.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

/// The stone, the runes and the item stock against the real local server; the record each settlement uploads is the
/// stock and the stone as they stand.
class SoulStone : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        runes = &Object::Create("Runes").Add<RuneSystem>();
        stone = &Object::Create("Soul stone").Add<DivineSoulStone>();
        stone->OnSoulStoneChanged.SubscribeForever([this] { ++stoneChanges; });
        runes->OnRuneChanged.SubscribeForever([this] { ++runeChanges; });
        Step();
    }

    // The record is a snapshot, so souls added later are not in it until the next call. Tests
    // stock the items first and upload afterwards.
    void Upload() {
        PlayerSaveData record;
        record.itemInventoryData = items->ToSaveData();
        record.soulStoneData = stone->ToSaveData();
        partners->record = *json::Write(record);
    }

    struct Fed {
        // Stays empty until the callback runs, which keeps "no answer" apart from "refused": an
        // empty value equals neither true nor false.
        std::optional<bool> success;
        std::vector<SoulResult> souls;
    };
    Fed Feed(int count) {
        Fed fed;
        stone->Consume(count, [&fed](bool success, const std::vector<SoulResult>& souls) {
            fed.success = success;
            fed.souls = souls;
        });
        PlayUntil([&fed] { return fed.success.has_value(); }, 15);
        return fed;
    }

    /// Every shard the runes hold, a rune itself counting as one.
    int64_t UnitsHeld() const {
        int64_t units = 0;
        // The first unit of a grant makes the rune and the rest become its shards, so a grant of 4
        // is held as one rune with 3 shards.
        for (const RuneInstance& rune : runes->GetAllRunes()) units += 1 + rune.shards;
        return units;
    }

    Ref<RuneSystem> runes;
    Ref<DivineSoulStone> stone;
    int stoneChanges = 0;
    int runeChanges = 0;
};

TEST_F(SoulStone, TwentySoulsGrowTheStoneAndBecomeTheShardsTheServerRolled) {
    SignInGuest();
    items->AddItem("divine_soul", 25);
    Upload();

    const Fed fed = Feed(20);
    ASSERT_EQ(fed.success, true);
    ASSERT_EQ(fed.souls.size(), 20u);
    int64_t shown = 0;
    for (const SoulResult& soul : fed.souls)
        for (const ConsumeResult& roll : soul) shown += roll.amount;
    EXPECT_EQ(UnitsHeld(), shown) << "the grouped rewards credited are the souls' rolls, no more and no less";
    EXPECT_EQ(items->GetQuantity("divine_soul"), 5);
    // One soul is one point of experience. The step from level 1 to 2 takes 9, which leaves 20 − 9
    // = 11.
    EXPECT_EQ(stone->Level(), 2);
    EXPECT_EQ(stone->CurrentExp(), 11);
    EXPECT_EQ(stone->TotalRolls(), 20);
    EXPECT_EQ(stoneChanges, 1);
    EXPECT_EQ(runeChanges, 1) << "one notice for the whole feed";
    EXPECT_FLOAT_EQ(stone->AttackBonus(), 2 * 0.007352f);

    // The replay starts after the feed has been credited, and works from the list of souls the
    // callback delivered.
    stone->PlayFeed(fed.souls);
    EXPECT_TRUE(stone->IsFeedPlaying());
    // The first soul at once, then one a quarter second: the last of 20 comes 19 waits later, each ending on a frame.
    const double played = PlayUntil([this] { return !stone->IsFeedPlaying(); }, 30);
    // The lower bound allows one frame in total, the upper one a frame of overrun for each of the
    // 19 waits.
    EXPECT_GE(played, 19 * DivineSoulStone::FEED_INTERVAL - FRAME);
    EXPECT_LE(played, 19 * (DivineSoulStone::FEED_INTERVAL + FRAME));
}

TEST_F(SoulStone, AFeedOfFiftyThousandSoulsIsReadAsideAndTakenWhole) {
    SignInGuest();
    items->AddItem("divine_soul", 60000);
    Upload();
    const Fed fed = Feed(DivineSoulStone::MAX_CONVERT);
    ASSERT_EQ(fed.success, true);
    EXPECT_EQ(fed.souls.size(), 50000u);
    EXPECT_EQ(items->GetQuantity("divine_soul"), 10000);
    EXPECT_EQ(stone->TotalRolls(), 50000);
    // All 50,000 points count, because reaching the top from level 1 takes 79,232.
    EXPECT_GT(stone->Level(), 300);
    EXPECT_EQ(runeChanges, 1);
}

TEST_F(SoulStone, NoSoulsAskNothingOfTheServer) {
    SignInGuest();
    Upload();
    const Fed fed = Feed(0);
    // False and not empty: the callback is answered even when there is nothing to feed.
    EXPECT_EQ(fed.success, false);
    EXPECT_TRUE(fed.souls.empty());
    EXPECT_EQ(stoneChanges, 0);
}

TEST_F(SoulStone, ARefusedFeedChangesNothing) {
    items->AddItem("divine_soul", 3);
    // Never signed in: the server refuses the settlement.
    const Fed fed = Feed(3);
    EXPECT_EQ(fed.success, false);
    // The souls leave the local stock with an accepted reply, not when the feed is asked for, so a
    // refusal has nothing to give back.
    EXPECT_EQ(items->GetQuantity("divine_soul"), 3);
    EXPECT_EQ(stone->Level(), 1);
    EXPECT_TRUE(runes->GetAllRunes().empty());
}

TEST_F(SoulStone, AReplyIsTakenOnlyWithItsListOfSoulsAndWithinTheStonesRange) {
    items->AddItem("divine_soul", 10);
    // Spent souls and grouped rewards are both present; the absent list of souls alone makes the
    // reply unreadable.
    ConvertResponse missing{.soulsSpent = 3, .perSoul = std::nullopt, .grouped = std::vector<ConvertEntry>{}};
    EXPECT_FALSE(stone->ApplyReply(missing));
    EXPECT_EQ(items->GetQuantity("divine_soul"), 10) << "an unreadable reply spends nothing";

    // Three souls that rolled nothing are still a readable reply, and they are spent: 10 − 3 = 7.
    // Level 900 and experience −4 lie outside the range and come out as 500 and 0.
    ConvertResponse empty{.soulsSpent = 3,
                          .perSoul = std::vector<SoulRolls>(3, SoulRolls{.rolls = std::vector<ConvertEntry>{}}),
                          .grouped = std::vector<ConvertEntry>{},
                          .level = 900,
                          .currentExp = -4,
                          .totalRolls = 2};
    ASSERT_TRUE(stone->ApplyReply(empty));
    EXPECT_EQ(items->GetQuantity("divine_soul"), 7);
    EXPECT_EQ(runeChanges, 0) << "nothing granted, nothing told";
    EXPECT_EQ(stone->Level(), 500);
    EXPECT_EQ(stone->CurrentExp(), 0);
    EXPECT_EQ(stone->ExpToNextLevel(), -1);
    EXPECT_EQ(stone->SoulsToMaxLevel(), 0);

    // The level follows the reply even downwards, from 500 to 0, which is held at 1. The roll
    // counter is left unset here and keeps the 2 of the reply before.
    ConvertResponse granted{.soulsSpent = 1,
                            .perSoul = std::vector<SoulRolls>{{.rolls = std::vector<ConvertEntry>{{5, 2, 4}}}},
                            .grouped = std::vector<ConvertEntry>{{5, 2, 4}},
                            .level = 0};
    ASSERT_TRUE(stone->ApplyReply(granted));
    EXPECT_EQ(runes->GetRune("5_2")->shards, 3);
    EXPECT_EQ(stone->Level(), 1);
    EXPECT_EQ(stone->TotalRolls(), 2) << "the counter never falls";
}

TEST_F(SoulStone, ARestoreKeepsTheLevelInRange) {
    stone->FromSaveData(SoulStoneSaveData{.level = 0, .currentExp = 4, .totalRolls = 30});
    EXPECT_EQ(stone->Level(), 1);
    // Level 0 becomes 1 and the 4 points are kept, so they come off the 79,232 souls that lead
    // from level 1 to the top.
    EXPECT_EQ(stone->SoulsToMaxLevel(), 79232 - 4);
    stone->FromSaveData(SoulStoneSaveData{.level = 900, .currentExp = 0, .totalRolls = 10});
    EXPECT_EQ(stone->Level(), 500);
    // The save says 10, but the larger count already held stays.
    EXPECT_EQ(stone->TotalRolls(), 30);
    // No save at all is a full reset, and the one case here where the roll counter drops.
    stone->FromSaveData(std::nullopt);
    EXPECT_EQ(stone->ToSaveData(), (SoulStoneSaveData{.level = 1, .currentExp = 0, .totalRolls = 0}));
    EXPECT_EQ(stoneChanges, 0);
}

} // namespace
} // namespace ostras
