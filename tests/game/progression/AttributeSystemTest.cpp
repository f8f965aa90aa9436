/*
 * Checks how attribute points are spent, refunded and carried through a save. After the
 * display-order test, each test puts points and levels in place through Load, which feeds a save
 * record to the system, and then reads back points, bonuses or a new record. SetUp subscribes a
 * shared counter to the change notice; loading leaves it at zero, so the expected counts cover
 * just the upgrade or reset under test.
 */
#include "game/progression/AttributeSystem.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/game/progression/GrowthFixture.h"

namespace ostras {
namespace {

struct Attributes : test::GrowthFixture {
    AttributeSystem* attributes = nullptr;
    int changes = 0;

    void SetUp() override {
        GrowthFixture::SetUp();
        attributes = &Object::Create("Attributes").Add<AttributeSystem>();
        attributes->OnAttributeChanged.SubscribeForever([this] { ++changes; });
    }

    void Load(int points, std::vector<int32_t> levels) {
        const AttributeSaveData data{.availablePoints = points, .levels = std::move(levels)};
        attributes->FromSaveData(&data);
    }
};

// Row numbers in the attribute table. A level costs one point in CRIT_CHANCE, two in ARMOR_PEN,
// and three in PHYSIC_DAMAGE and in ATTACK.
constexpr int CRIT_CHANCE = 0;
constexpr int ARMOR_PEN = 3;
constexpr int PHYSIC_DAMAGE = 8;
constexpr int ATTACK = 10;

TEST_F(Attributes, ShowsTheTenInUseCheapestFirst) {
    EXPECT_EQ(AttributeSystem::DisplayOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11}));
}

TEST_F(Attributes, PointsBuyLevelsByCostUpToTheCap) {
    Load(2, {});
    ASSERT_TRUE(attributes->Upgrade(ARMOR_PEN));
    EXPECT_EQ(attributes->AvailablePoints(), 0);
    EXPECT_FLOAT_EQ(attributes->ArmorPenMult(), 0.008f);
    EXPECT_EQ(changes, 1);
    // The range runs one past each end, so -1 and COUNT must be refused too, besides the rows that
    // no points are left for.
    for (int i = -1; i <= AttributeSystem::COUNT; ++i) EXPECT_FALSE(attributes->CanUpgrade(i)) << i;

    attributes->GrantPoints(1);
    for (int i = 0; i < AttributeSystem::COUNT; ++i)
        EXPECT_EQ(attributes->CanUpgrade(i), i <= 2) << "one point buys only the cost-1 rows; row " << i;

    std::vector<int32_t> capped(AttributeSystem::COUNT, 0);
    capped[CRIT_CHANCE] = AttributeSystem::MAX_ATTR_LEVEL;
    Load(500, capped);
    EXPECT_FALSE(attributes->Upgrade(CRIT_CHANCE));
    EXPECT_EQ(attributes->AvailablePoints(), 500);
    EXPECT_FLOAT_EQ(attributes->CritChanceFlat(), 0.15f);
}

TEST_F(Attributes, AResetRefundsEverythingRetiredRowsIncluded) {
    std::vector<int32_t> levels(AttributeSystem::COUNT, 0);
    levels[CRIT_CHANCE] = 10;
    levels[ATTACK] = 1;
    levels[PHYSIC_DAMAGE] = 2;
    Load(0, levels);
    // Ten levels at 1, one at 3 and two at 3 make 19, which ResetAll then returns in full.
    EXPECT_EQ(attributes->TotalSpentPoints(), 10 + 3 + 6);
    EXPECT_FLOAT_EQ(attributes->PhysicDmgMult(), 0.0f) << "retired: no effect at any level";
    EXPECT_FLOAT_EQ(attributes->AttackMult(), 0.0075f);
    attributes->ResetAll();
    EXPECT_EQ(attributes->AvailablePoints(), 19);
    EXPECT_EQ(attributes->TotalSpentPoints(), 0);
    EXPECT_FLOAT_EQ(attributes->CritChanceFlat(), 0.0f);
    EXPECT_EQ(changes, 1);
}

TEST_F(Attributes, ASaveLoadsAsFarAsTheTableGoes) {
    // Fourteen saved levels are cut to the twelve rows; a list of three is filled up with zeros.
    Load(7, std::vector<int32_t>(14, 1));
    EXPECT_EQ(attributes->ToSaveData().levels, std::vector<int32_t>(12, 1));
    Load(7, {4, 5, 6});
    EXPECT_EQ(attributes->ToSaveData().levels, (std::vector<int32_t>{4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    attributes->FromSaveData(nullptr);
    EXPECT_EQ(attributes->AvailablePoints(), 7) << "no record keeps the points";
    EXPECT_EQ(attributes->TotalSpentPoints(), 0);
    EXPECT_FLOAT_EQ(attributes->GetBonusById("no_such"), 0.0f);
    EXPECT_EQ(attributes->GetLevel(AttributeSystem::COUNT), 0);
}

} // namespace
} // namespace ostras
