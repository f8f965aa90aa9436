/*
 * Tests the rune rules without any screen: gaining runes and shards, levelling, equipping,
 * converting shards and adding bonuses to player stats. Each test starts with a new RuneSystem and
 * a counter on its change event, so it can check both the resulting state and how often listeners
 * were told. Runes come in through AddShards or, where a level or an odd slot layout is needed,
 * through FromSaveData. Many checks follow from the steps before them, so the order within a test
 * matters.
 */
#include "game/items/RuneSystem.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerStats.h"

namespace ostras {
namespace {

class Runes : public testing::Test {
protected:
    void SetUp() override {
        runes = &Object::Create("Runes").Add<RuneSystem>();
        // Counts every change event. Tests set it back to 0 after their preparation, so that just
        // the calls under test are counted.
        runes->OnRuneChanged.SubscribeForever([this] { ++changes; });
    }
    // Shutting the engine down after each test keeps one test's objects out of the next.
    void TearDown() override { Engine::Shutdown(); }

    // Returns the system's own instance, not a copy. If the rune is missing the test is marked as
    // failed but goes on with a default instance, which is static because the returned reference
    // must outlive the call.
    const RuneInstance& Owned(RuneType type, RuneRarity rarity) {
        const RuneInstance* rune = runes->GetRune(RuneTable::Key(type, rarity));
        EXPECT_NE(rune, nullptr) << RuneTable::Key(type, rarity);
        static const RuneInstance none;
        return rune != nullptr ? *rune : none;
    }

    RuneSystem* runes = nullptr;
    int changes = 0;
};

TEST_F(Runes, TheFirstUnitOfAPairBecomesTheRuneAndTheRestItsShards) {
    runes->AddShards(RuneType::Bleed, RuneRarity::Rare, 1, true);
    EXPECT_EQ(Owned(RuneType::Bleed, RuneRarity::Rare).shards, 0);
    EXPECT_EQ(Owned(RuneType::Bleed, RuneRarity::Rare).level, 1);
    runes->AddShards(RuneType::Divine, RuneRarity::Epic, 5, false);
    // Five units make the rune and 4 shards. The next five all become shards, giving 9, since the
    // pair is now owned.
    EXPECT_EQ(Owned(RuneType::Divine, RuneRarity::Epic).shards, 4);
    runes->AddShards(RuneType::Divine, RuneRarity::Epic, 5, true);
    EXPECT_EQ(Owned(RuneType::Divine, RuneRarity::Epic).shards, 9);
    EXPECT_EQ(changes, 2) << "only the calls that ask to notify";

    runes->AddShards(RuneType::CritDamage, RuneRarity::Legend, 1, false);
    runes->AddShards(RuneType::Bleed, RuneRarity::Legend, 1, false);
    std::vector<std::string> listed;
    for (const RuneInstance& rune : runes->GetAllRunes()) listed.push_back(rune.Key());
    // Rarity comes before type: both Legends lead although 22 is the highest type here, then the
    // Epic, then the Rare.
    EXPECT_EQ(listed, (std::vector<std::string>{"1_3", "22_3", "12_2", "22_1"})) << "Legend first, then by type";
}

TEST_F(Runes, UpgradesPayByBandStopAtTheCapAndBatchOnce) {
    // 51 units are the rune and 50 shards, exactly enough for the fifty levels at one shard each.
    runes->AddShards(RuneType::AttackPower, RuneRarity::Legend, 51, true);
    const std::string key = RuneTable::Key(RuneType::AttackPower, RuneRarity::Legend);
    changes = 0;
    // Asking for 1000 levels is no error: the batch stops when the shards run out and returns the
    // levels gained.
    EXPECT_EQ(runes->UpgradeBatch(key, 1000), 50) << "levels 1 to 50 cost a shard each";
    EXPECT_EQ(Owned(RuneType::AttackPower, RuneRarity::Legend).level, 51);
    EXPECT_EQ(Owned(RuneType::AttackPower, RuneRarity::Legend).shards, 0);
    EXPECT_EQ(changes, 1) << "a batch tells once";
    // Without shards a single upgrade fails. A batch of 0 or for an unknown key returns 0 in the
    // same way.
    EXPECT_FALSE(runes->Upgrade(key));
    EXPECT_EQ(runes->UpgradeBatch(key, 0), 0);
    EXPECT_EQ(runes->UpgradeBatch("99_9", 5), 0);

    // Three levels around the limits: one step below the cap, below the lowest level, and already
    // past the cap.
    RuneSaveData near;
    near.runes = {{.type = RuneType::CritDamage, .rarity = RuneRarity::Common, .level = 199, .shards = 20},
                  {.type = RuneType::Bleed, .rarity = RuneRarity::Rare, .level = 0, .shards = 3},
                  {.type = RuneType::Divine, .rarity = RuneRarity::Rare, .level = 250, .shards = 99}};
    runes->FromSaveData(near);
    // One level is gained although 13 shards remain, because the cap ends the loop before the
    // shards do.
    EXPECT_EQ(runes->UpgradeMax("1_0"), 1);
    const RuneInstance& top = Owned(RuneType::CritDamage, RuneRarity::Common);
    EXPECT_EQ(top.shards, 13) << "199 to 200 costs 7";
    EXPECT_TRUE(top.IsMaxLevel());
    EXPECT_EQ(top.GetUpgradeCost(), -1);
    EXPECT_EQ(Owned(RuneType::Bleed, RuneRarity::Rare).level, 1) << "a saved level of 0 reads as 1";
    EXPECT_EQ(Owned(RuneType::Divine, RuneRarity::Rare).level, 250) << "above 200 stays, and cannot go on";
    // Neither the rune at 200 nor the one at 250 can rise, however many shards they hold, and 3
    // shards do not lift the Bleed rune.
    EXPECT_EQ(runes->UpgradeAll(), 0);
}

TEST_F(Runes, SlotsHoldOneRuneOfATypeAndSixAtMost) {
    for (int type = 1; type <= 7; ++type) runes->AddShards(static_cast<RuneType>(type), RuneRarity::Common, 1, false);
    runes->AddShards(RuneType::CritDamage, RuneRarity::Epic, 1, false);
    // Equip returns the slot it filled, counted from 0, or -1 when it refuses.
    EXPECT_EQ(runes->Equip("1_0"), 0);
    EXPECT_EQ(runes->Equip("1_0"), -1) << "already in a slot";
    EXPECT_EQ(runes->Equip("1_2"), -1) << "a crit damage rune is in a slot";
    EXPECT_EQ(runes->Equip("9_0"), -1) << "not owned";
    // Slot 0 holds type 1, so types 2 to 6 fill slots 1 to 5 in order.
    for (int type = 2; type <= 6; ++type)
        EXPECT_EQ(runes->Equip(RuneTable::Key(static_cast<RuneType>(type), RuneRarity::Common)), type - 1);
    EXPECT_EQ(runes->Equip("7_0"), -1) << "all six are taken";

    // Rune 3_0 sat in slot 2. Freeing it leaves a gap that the next Equip must find before it
    // reports the slots as full.
    runes->Unequip("3_0");
    EXPECT_EQ(runes->GetEquippedRune(2), nullptr);
    EXPECT_EQ(runes->Equip("7_0"), 2) << "the first free slot";
    // Slot 5 held 6_0, which is pushed out. The move also empties slot 2, so 7_0 is never in two
    // slots at once.
    runes->EquipToSlot("7_0", 5);
    EXPECT_EQ(runes->GetEquippedSlot("7_0"), 5) << "moved, replacing the slot's rune";
    EXPECT_FALSE(runes->IsEquipped("6_0"));
    EXPECT_EQ(runes->GetEquippedRune(2), nullptr);
    // Valid slots are 0 to 5; an index on either side gives null.
    EXPECT_EQ(runes->GetEquippedRune(6), nullptr);
    EXPECT_EQ(runes->GetEquippedRune(-1), nullptr);
}

TEST_F(Runes, DismantlingConvertsWholeUnitsOnly) {
    runes->AddShards(RuneType::Bleed, RuneRarity::Rare, 251, false);
    changes = 0;
    // 250 shards do not reach the 3000 a Legend costs, so nothing is converted and no event is
    // raised.
    EXPECT_EQ(runes->Dismantle(RuneType::Bleed, RuneRarity::Rare, RuneRarity::Legend, 1), 0);
    // Five are asked for, but 250 shards at 100 each make 2. The return value is the number really
    // converted, and 50 shards stay behind.
    EXPECT_EQ(runes->Dismantle(RuneType::Bleed, RuneRarity::Rare, RuneRarity::Epic, 5), 2);
    EXPECT_EQ(Owned(RuneType::Bleed, RuneRarity::Rare).shards, 50);
    EXPECT_EQ(Owned(RuneType::Bleed, RuneRarity::Epic).shards, 1) << "the first unit became the Epic rune";
    EXPECT_EQ(changes, 2) << "the new shards, then the conversion";
    // Refused in turn: an Epic source, a target of the same rarity, a lower target, and a count of
    // zero. Each returns 0.
    for (auto [source, target, count] : {std::tuple{RuneRarity::Epic, RuneRarity::Legend, 1},
                                         {RuneRarity::Rare, RuneRarity::Rare, 1},
                                         {RuneRarity::Rare, RuneRarity::Common, 1},
                                         {RuneRarity::Rare, RuneRarity::Epic, 0}})
        EXPECT_EQ(runes->Dismantle(RuneType::Bleed, source, target, count), 0);
    EXPECT_EQ(RuneSystem::GetDismantleRate(RuneRarity::Rare), 100);
    EXPECT_EQ(RuneSystem::GetDismantleRate(RuneRarity::Legend), 3000);
    EXPECT_EQ(runes->GetDismantleableShards(RuneType::Bleed, RuneRarity::Epic), 0);
}

TEST_F(Runes, BonusesSumBySlotAndAreAppliedOnce) {
    RuneSaveData saved;
    saved.runes = {{.type = RuneType::CritDamage, .rarity = RuneRarity::Common, .level = 1, .shards = 0},
                   {.type = RuneType::CritDamage, .rarity = RuneRarity::Legend, .level = 1, .shards = 0},
                   {.type = RuneType::AttackPower, .rarity = RuneRarity::Epic, .level = 1, .shards = 0}};
    // The saved slots hold two crit damage runes, which Equip would refuse. A restore takes them
    // as they are, and both count towards the bonus.
    saved.slot0 = "1_0";
    saved.slot3 = "1_3";
    saved.slot4 = "5_2";
    saved.slot5 = "8_0"; // not owned: an empty slot
    runes->FromSaveData(saved);
    EXPECT_EQ(changes, 0) << "a restore tells nobody";
    EXPECT_FLOAT_EQ(runes->GetEquippedStatBonus(RuneType::CritDamage), 0.016734f + 0.200808f);
    EXPECT_FLOAT_EQ(runes->GetEquippedStatBonus(RuneType::AttackPower), 0.18825f);
    EXPECT_EQ(runes->Equip("1_3"), -1);

    PlayerStats stats;
    const float crit = stats.critDamage;
    const float attack = stats.attack;
    runes->ApplyBonusesToStats(stats);
    // The second call must change nothing. If the bonus were simply added again, crit damage would
    // rise with every recalculation.
    runes->ApplyBonusesToStats(stats);
    EXPECT_FLOAT_EQ(stats.critDamage, crit + 0.016734f + 0.200808f);
    EXPECT_EQ(stats.attack, attack) << "attack power is the composition's own factor";
    runes->Unequip("1_3");
    runes->ApplyBonusesToStats(stats);
    // Applying after an unequip takes back what was added before: the Legend share of 0.200808
    // goes and the Common share stays.
    EXPECT_FLOAT_EQ(stats.critDamage, crit + 0.016734f);

    const RuneSaveData written = runes->ToSaveData();
    EXPECT_EQ(written.runes, saved.runes) << "in the order they came";
    EXPECT_EQ(written.slot0, "1_0");
    EXPECT_EQ(written.slot3, "");
    // The key of a rune not owned acts as an empty slot but is written back unchanged, so loading
    // and saving does not lose it.
    EXPECT_EQ(written.slot5, "8_0");
    // Restoring from no record clears the runes and the slots, rather than keeping the previous
    // state.
    runes->FromSaveData(std::nullopt);
    EXPECT_TRUE(runes->GetAllRunes().empty());
    EXPECT_EQ(runes->GetEquippedRune(0), nullptr);
}

} // namespace
} // namespace ostras
