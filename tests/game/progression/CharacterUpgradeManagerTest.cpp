/*
 * Buys character upgrades with gold and checks what each purchase, refusal and restore leaves
 * behind. A purchase takes its price from the hero's gold, raises one level and one base stat, and
 * notifies the fixture's counter. Loading a list of levels into the manager sets the levels alone,
 * while PlayerInitHelper rebuilds the hero's base from the same list, so a full restore needs both
 * calls. The bought base and the restored base are then compared and have to agree.
 */
#include "game/progression/CharacterUpgradeManager.h"

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "game/frame/PlayerInitHelper.h"
#include "rules/frame/PlayerSaveData.h"
#include "tests/game/progression/GrowthFixture.h"

namespace ostras {
namespace {

struct GoldUpgrades : test::GrowthFixture {
    CharacterUpgradeManager* upgrades = nullptr;
    int changes = 0;

    void SetUp() override {
        GrowthFixture::SetUp();
        upgrades = &Object::Create("Upgrades").Add<CharacterUpgradeManager>();
        upgrades->OnUpgradeChanged.SubscribeForever([this] { ++changes; });
    }
};

// The level is the one held before buying, so 33 is the price of going from 0 to 1.
TEST_F(GoldUpgrades, PricesFollowTheWidenedFloatExponent) {
    struct Case {
        int level;
        int64_t cost;
    };
    // A negative level, from a damaged save, pays what level 0 pays: the bare formula would make it free.
    for (auto [level, cost] : {Case{0, 33},
                               {1, 76},
                               {2, 123},
                               {3, 174},
                               {4, 228},
                               {9, 523},
                               {99, 8289},
                               {999, 131375},
                               {4999, 906313},
                               {9999, 2082160},
                               {-1, 33},
                               {-7, 33}})
        EXPECT_EQ(upgrades->GetUpgradeCost(level), cost) << "from level " << level;
    // Adds up the price of each step from level 0 to the cap. The total of 9,465,405,257 is past
    // the 2,147,483,647 that a 32-bit int can hold, so the sum has to be 64-bit.
    int64_t whole = 0;
    for (int level = 0; level < upgrades->maxUpgradeLevel; ++level) whole += upgrades->GetUpgradeCost(level);
    EXPECT_EQ(whole, 9'465'405'257);
}

TEST_F(GoldUpgrades, AnUpgradePaysRaisesTheBaseAndRefusesWhatItCannotPay) {
    // The first level takes 33 of the 108 and leaves 75, one short of the 76 the second asks, so
    // one purse covers both a purchase and a refusal.
    hero->stats.gold = 33 + 75;
    ASSERT_TRUE(upgrades->TryUpgrade(CharacterUpgradeManager::ATK));
    EXPECT_EQ(hero->stats.gold, 75);
    EXPECT_EQ(upgrades->GetLevel(CharacterUpgradeManager::ATK), 1);
    EXPECT_FLOAT_EQ(hero->BaseAttack(), 120.5f);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(upgrades->GetUpgradeLevels(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0}));

    EXPECT_FALSE(upgrades->TryUpgrade(CharacterUpgradeManager::ATK)) << "the second level costs 76";
    // The six stats have indices 0 to 5; these are the nearest values outside on either side.
    for (int index : {-1, 6}) EXPECT_FALSE(upgrades->TryUpgrade(index)) << index;
    EXPECT_EQ(hero->stats.gold, 75);
    EXPECT_EQ(upgrades->GetLevel(CharacterUpgradeManager::ATK), 1);
    EXPECT_EQ(changes, 1);

    hero->stats.gold = 32;
    EXPECT_FALSE(upgrades->TryUpgrade(CharacterUpgradeManager::HP)) << "one gold short";
    hero->stats.gold = 33;
    ASSERT_TRUE(upgrades->TryUpgrade(CharacterUpgradeManager::HP)) << "exactly the price is enough";
    EXPECT_EQ(hero->stats.gold, 0);
}

TEST_F(GoldUpgrades, EachStatGainsItsOwnStepAndARestoreRebuildsTheSameBase) {
    hero->stats.gold = 1'000'000;
    // Stat n is bought n + 1 times, so the level counts all differ and a gain credited to the
    // wrong stat would show. HP, at index 1, gets two levels: 3000 + 2 × 3 = 3006.
    for (int stat = 0; stat < CharacterUpgradeManager::STAT_COUNT; ++stat)
        for (int step = 0; step <= stat; ++step) ASSERT_TRUE(upgrades->TryUpgrade(stat));
    const float attack = hero->BaseAttack();
    const float hp = hero->BaseMaxHP();
    const float armorPen = hero->BaseArmorPen();
    const float defense = hero->BaseDefense();
    const float resist = hero->BaseMagicResist();
    const float magicPen = hero->BaseMagicPen();
    EXPECT_FLOAT_EQ(attack, 120.5f);
    EXPECT_FLOAT_EQ(hp, 3006.0f);
    EXPECT_FLOAT_EQ(armorPen, 20.6f);
    EXPECT_FLOAT_EQ(defense, 61.4f);
    EXPECT_FLOAT_EQ(resist, 61.75f);
    EXPECT_FLOAT_EQ(magicPen, 21.2f);

    PlayerSaveData save;
    save.characterUpgradeLevels = upgrades->GetUpgradeLevels();
    // The hero already carries the bought levels here. Equal results show that the restore sets
    // the base from the levels and does not add to what it finds.
    PlayerInitHelper::ApplyBaseStats(*hero, save);
    EXPECT_FLOAT_EQ(hero->BaseAttack(), attack);
    EXPECT_FLOAT_EQ(hero->BaseMaxHP(), hp);
    EXPECT_FLOAT_EQ(hero->BaseArmorPen(), armorPen);
    EXPECT_FLOAT_EQ(hero->BaseDefense(), defense);
    EXPECT_FLOAT_EQ(hero->BaseMagicResist(), resist);
    EXPECT_FLOAT_EQ(hero->BaseMagicPen(), magicPen);

    // From a base the restore made at a high level, twenty more levels land exactly where the next restore puts
    // them: adding the bare gain again and again drifts away from it, and the stats would change at a relaunch.
    const std::vector<int32_t> high{4999, 4999, 4999, 4999, 4999, 4999};
    save.characterUpgradeLevels = high;
    PlayerInitHelper::ApplyBaseStats(*hero, save);
    upgrades->SetUpgradeLevels(high);
    hero->stats.gold = INT64_MAX;
    for (int stat = 0; stat < CharacterUpgradeManager::STAT_COUNT; ++stat)
        for (int step = 0; step < 20; ++step) ASSERT_TRUE(upgrades->TryUpgrade(stat));
    // The order follows the stat indices, which lets DEF pick the defense out of the array further
    // down.
    const std::array upgraded{hero->BaseAttack(),  hero->BaseMaxHP(),       hero->BaseArmorPen(),
                              hero->BaseDefense(), hero->BaseMagicResist(), hero->BaseMagicPen()};
    save.characterUpgradeLevels = upgrades->GetUpgradeLevels();
    PlayerInitHelper::ApplyBaseStats(*hero, save);
    const std::array restored{hero->BaseAttack(),  hero->BaseMaxHP(),       hero->BaseArmorPen(),
                              hero->BaseDefense(), hero->BaseMagicResist(), hero->BaseMagicPen()};
    // Compared without a float tolerance, so a difference in the last bit already fails. Each stat
    // stands at 4999 + 20 = 5019 levels.
    EXPECT_EQ(upgraded, restored);
    EXPECT_EQ(restored[CharacterUpgradeManager::DEF], 60.0f + 0.35f * 5019.0f);

    for (auto [index, gain] : {std::pair{0, 0.5f}, {1, 3.0f}, {2, 0.2f}, {3, 0.35f}, {4, 0.35f}, {5, 0.2f}, {-1, 0.2f}})
        EXPECT_FLOAT_EQ(CharacterUpgradeManager::GetPerLevel(index), gain) << index;
}

TEST_F(GoldUpgrades, LoadsLevelsFromSavesOfFourToSixAndIgnoresShorterOnes) {
    upgrades->SetUpgradeLevels({1, 2, 3});
    EXPECT_EQ(upgrades->GetUpgradeLevels(), std::nullopt) << "the writer then keeps what it stored";
    EXPECT_EQ(changes, 0);
    // Four levels are enough for a list to be taken, and the two it lacks read as 0.
    upgrades->SetUpgradeLevels({1, 2, 3, 4});
    EXPECT_EQ(upgrades->GetUpgradeLevels(), (std::vector<int32_t>{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(changes, 1);
    upgrades->SetUpgradeLevels({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(upgrades->GetUpgradeLevels(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // ATK is at level 1 by now, yet the base is still 120: loading levels does not touch the hero.
    EXPECT_FLOAT_EQ(hero->BaseAttack(), 120.0f) << "the restore rebuilds the base itself";
    EXPECT_EQ(upgrades->GetLevel(7), 0);
}

TEST_F(GoldUpgrades, TheCapStopsEvenAFullPurse) {
    upgrades->SetUpgradeLevels({10000, 0, 0, 0, 0, 0});
    // This purse covers any price, so the refusal comes from the cap alone.
    hero->stats.gold = INT64_MAX;
    EXPECT_TRUE(upgrades->IsMaxed(CharacterUpgradeManager::ATK));
    EXPECT_FALSE(upgrades->TryUpgrade(CharacterUpgradeManager::ATK));
    EXPECT_EQ(hero->stats.gold, INT64_MAX);

    Destroy(hero->Owner());
    Engine::Step(1.0 / 60.0);
    EXPECT_FALSE(upgrades->CanAfford(0));
    // HP is at level 0 and the purse was full, so neither the cap nor the price explains this
    // refusal.
    EXPECT_FALSE(upgrades->TryUpgrade(CharacterUpgradeManager::HP)) << "no hero, no purse";
}

} // namespace
} // namespace ostras
