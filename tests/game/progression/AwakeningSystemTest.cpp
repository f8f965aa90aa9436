/*
 * Checks what awakening levels and ranks cost, when they are refused, and what a rank brings the
 * hero. SetUp builds the reward objects, titles and equipment before the awakening system and runs
 * one frame, so a test starts with its neighbours in place. Load then puts a test at a chosen rank
 * through a save record, stones come from the inventory, and the effects are read from the reward
 * objects, the title list and the equipment-dependent reward text. The change counter covers paid
 * steps, as a load does not raise it.
 */
#include "game/progression/AwakeningSystem.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/hero/view/AwakeningRewards.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/progression/TitleSystem.h"
#include "tests/game/progression/GrowthFixture.h"

namespace ostras {
namespace {

/// The hero wears its awakening rewards, all hidden as authored; titles and equipment are at hand.
struct Awakening : test::GrowthFixture {
    AwakeningSystem* awakening = nullptr;
    AwakeningRewards* rewards = nullptr;
    TitleSystem* titles = nullptr;
    EquipmentManager* equipment = nullptr;
    int changes = 0;

    void SetUp() override {
        GrowthFixture::SetUp();
        equipment = &Object::Create("Equipment").Add<EquipmentManager>();
        titles = &Object::Create("Titles").Add<TitleSystem>();
        Object& worn = Object::Create("Rewards", &hero->Owner());
        rewards = &worn.Add<AwakeningRewards>();
        // Each pair joins the address of a reward field to an object name, so one loop creates the
        // objects, hides them and wires them in. An object that shows later was therefore switched
        // on by the system under test.
        for (auto [slot, name] : {std::pair{&rewards->divineSwordEffect, "Glow"},
                                  {&rewards->divineSwordAura, "Aura"},
                                  {&rewards->wingsObject, "Wings"},
                                  {&rewards->haloObject, "Halo"},
                                  {&rewards->holyCrownObject, "HolyCrown"},
                                  {&rewards->darkCrownObject, "DarkCrown"},
                                  {&rewards->godFormButtonObj, "GodForm"}}) {
            Object& shown = Object::Create(name, &worn);
            shown.SetActive(false);
            *slot = shown;
        }
        awakening = &Object::Create("Awakening").Add<AwakeningSystem>();
        awakening->OnAwakeningChanged.SubscribeForever([this] { ++changes; });
        Engine::Step(1.0 / 60.0);
    }

    void Load(std::vector<int32_t> levels, int rank, bool backHidden = false, bool headHidden = false) {
        const AwakeningSystem::AwakeningSaveData data{.statLevels = std::move(levels),
                                                      .rankIndex = rank,
                                                      .backSlotHidden = backHidden,
                                                      .headSlotHidden = headHidden};
        awakening->FromSaveData(&data);
    }
    // An unset reference counts as not shown instead of being followed.
    static bool Shown(const Ref<Object>& object) { return object && object->ActiveSelf(); }
};

TEST_F(Awakening, StonesPricesByTierAndBreakthrough) {
    struct Case {
        int level;
        int64_t stones;
    };
    // The price goes by the level being left: 19 to 20 still costs 100, and 20 to 21 is the first
    // step at 500. From 100 on it is flat, even past the top level.
    for (auto [level, stones] : {Case{0, 100},
                                 {19, 100},
                                 {20, 500},
                                 {39, 500},
                                 {40, 2500},
                                 {79, 12500},
                                 {99, 60000},
                                 {100, 300000},
                                 {199, 300000},
                                 {250, 300000}})
        EXPECT_EQ(AwakeningSystem::GetCost(level), stones) << "level " << level;
    // Five bands of twenty levels cost 2,000, 10,000, 50,000, 250,000 and 1,200,000, and the last
    // hundred levels cost 30,000,000, which adds up to 31,512,000 for one stat.
    int64_t whole = 0;
    for (int level = 0; level < AwakeningSystem::MAX_LEVEL; ++level) whole += AwakeningSystem::GetCost(level);
    EXPECT_EQ(whole, 31'512'000);
    constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();
    // A rank with no step above it, or one that is no rank at all, is priced at the largest
    // int64_t, which no stock of stones can exceed.
    for (auto [rank, stones] : {Case{-1, NEVER}, {0, 10000}, {4, 6000000}, {5, NEVER}})
        EXPECT_EQ(AwakeningSystem::GetRankUpCost(rank), stones) << "rank " << rank;
}

TEST_F(Awakening, TheRankCapsEveryStatUntilAllSixReachItAndABreakthroughIsPaid) {
    // Rank 0 caps the stats at 20, so one stat is a level short. Of the 10,099 stones its last
    // level takes 100 and leaves 9,999, one too few for the breakthrough.
    Load({20, 20, 20, 20, 20, 19}, 0);
    items->AddItem("awakening_stone", 100 + 9999);
    EXPECT_FALSE(awakening->CanLevelStat(0)) << "at the cap";
    EXPECT_FALSE(awakening->CanRankUp());
    ASSERT_TRUE(awakening->LevelUpStat(5, items));
    EXPECT_EQ(items->GetQuantity("awakening_stone"), 9999);
    EXPECT_TRUE(awakening->CanRankUp());
    EXPECT_FALSE(awakening->RankUp(items)) << "one stone short of 10000";
    EXPECT_EQ(awakening->RankIndex(), 0);

    // The first stone completes the 10,000 for the rank; the other 500 are left over to pay for
    // one level under the new cap.
    items->AddItem("awakening_stone", 1 + 500);
    ASSERT_TRUE(awakening->RankUp(items));
    EXPECT_EQ(awakening->RankIndex(), 1);
    EXPECT_EQ(awakening->RankName(), "Awakened");
    EXPECT_TRUE(titles->IsOwned("awakened"));
    EXPECT_EQ(awakening->CurrentLevelCap(), 40);
    ASSERT_TRUE(awakening->LevelUpStat(0, items)) << "level 20 to 21 costs 500";
    EXPECT_EQ(items->GetQuantity("awakening_stone"), 0);
    // Stat 0 is now at level 21 and is read in percent. Stat 1 is still at 20 and is read as a
    // fraction, so 0.42 means 42 percent.
    EXPECT_FLOAT_EQ(awakening->GetBonusPercent(0), 21.0f);
    EXPECT_FLOAT_EQ(awakening->GetBonusMultiplier(1), 0.42f);
    EXPECT_FALSE(awakening->LevelUpStat(1, items)) << "no stones left";
    for (int stat : {-1, 6}) EXPECT_FALSE(awakening->LevelUpStat(stat, items));
    // Two levels and one rank were paid for. The refused attempts and the load raised no notice.
    EXPECT_EQ(changes, 3);
}

TEST_F(Awakening, ADivineHeroWithAGodslayerWeaponWearsTheHaloAndTheDarkCrown) {
    // Loading at rank index 4 is enough to show the sword effects and the god-form button and to
    // grant the title; no rank-up has to be played through.
    Load({100, 100, 100, 100, 100, 100}, 4);
    EXPECT_TRUE(Shown(rewards->divineSwordEffect));
    EXPECT_TRUE(Shown(rewards->divineSwordAura));
    EXPECT_TRUE(Shown(rewards->godFormButtonObj));
    EXPECT_TRUE(titles->IsOwned("demigod"));
    // The reward text is worked out from the weapon worn when it is asked for: with none equipped
    // it names wings and the holy crown, and after the Godslayer sword goes on, the halo and the
    // dark crown.
    EXPECT_EQ(awakening->NextRankReward(), "Title: [Divine] + Divine Wings + Holy Crown + Move Speed +1");

    equipment->Equip(EquipmentItem::Create(EquipSlot::Weapon, {.tier = EquipTier::A, .level = 1},
                                           WeaponAffinity::Godslayer, WeaponType::Sword));
    EXPECT_EQ(awakening->NextRankReward(), "Title: [Divine] + Halo + Dark Crown + Move Speed +1");
    items->AddItem("awakening_stone", 6000000);
    ASSERT_TRUE(awakening->RankUp(items));
    EXPECT_TRUE(awakening->IsDivine());
    EXPECT_EQ(awakening->NextRankReward(), "Max rank reached");
    EXPECT_TRUE(Shown(rewards->haloObject));
    EXPECT_TRUE(Shown(rewards->darkCrownObject));
    EXPECT_FALSE(Shown(rewards->wingsObject));
    EXPECT_FLOAT_EQ(awakening->DivineMoveSpeedBonus(), 1.0f);
    EXPECT_EQ(awakening->CurrentLevelCap(), 200);
}

TEST_F(Awakening, ASaveKeepsHiddenCosmeticsClampsTheRankAndNeedsSixLevels) {
    // The saved rank 9 is brought down to 5, the highest, and its title is granted by the load
    // itself. Only the back slot is hidden, so the wings stay off while the crown shows.
    Load({200, 200, 200, 200, 200, 200}, 9, true, false);
    EXPECT_EQ(awakening->RankIndex(), 5);
    EXPECT_TRUE(titles->IsOwned("divine"));
    EXPECT_FALSE(Shown(rewards->wingsObject)) << "the player hid them";
    EXPECT_TRUE(Shown(rewards->holyCrownObject));
    EXPECT_FALSE(awakening->CanLevelStat(0));
    // The record written back holds the clamped rank, not the 9 that was read, and keeps the
    // hidden back slot.
    EXPECT_EQ(
        awakening->ToSaveData(),
        (AwakeningSaveData{.statLevels = {200, 200, 200, 200, 200, 200}, .rankIndex = 5, .backSlotHidden = true}));

    // Four levels are not taken over in part: all six stay at 200. The rank in the same record
    // still applies, with -3 raised to 0.
    Load({1, 2, 3, 4}, -3);
    EXPECT_EQ(awakening->GetStatLevel(0), 200) << "a short list keeps the levels";
    EXPECT_EQ(awakening->RankIndex(), 0);
    // Stats run from 0 to 5, so 6 reads as level 0 instead of failing; a negative level likewise
    // gives no bonus.
    EXPECT_EQ(awakening->GetStatLevel(6), 0);
    EXPECT_FLOAT_EQ(AwakeningSystem::GetBonusPercentAtLevel(1, -5), 0.0f);
}

} // namespace
} // namespace ostras
