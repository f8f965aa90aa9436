/*
 * Checks the bonuses for wearing several pieces of one affinity and tier. The fixture dresses an
 * equipment manager from a short list, and the evaluator counts what is worn and returns counts
 * and summed bonuses. Steps are reached at two, four and six pieces, with each tier from A upward
 * counted apart. The last test reads the same tables through the helpers that produce the texts,
 * so numbers and wording are held to the same values.
 */
#include "game/items/AffinitySetBonus.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"

namespace ostras {
namespace {

/// Six pieces, slot by slot, each a tier and an affinity.
struct Worn {
    EquipTier tier;
    WeaponAffinity affinity;
};

class SetBonus : public testing::Test {
protected:
    void SetUp() override { equipment = &Object::Create("Equipment").Add<EquipmentManager>(); }
    void TearDown() override { Engine::Shutdown(); }

    void Wear(std::initializer_list<Worn> pieces) {
        // Empties every slot first: a shorter list would otherwise leave pieces of the previous
        // case on, and the lone piece would be counted with them.
        for (int s = 0; s < EQUIP_SLOT_COUNT; ++s) equipment->Unequip(static_cast<EquipSlot>(s));
        int slot = 0;
        for (auto [tier, affinity] : pieces) {
            // The position in the list is the slot, so a list may hold no more pieces than there
            // are slots.
            auto piece = EquipmentItem::Create(static_cast<EquipSlot>(slot++), {tier, 2}, affinity, WeaponType::Sword);
            // Kept as worn even where a piece of an old record carries None.
            piece->affinity = affinity;
            equipment->Equip(piece);
        }
    }

    EquipmentManager* equipment = nullptr;
};

TEST_F(SetBonus, EachAffinityAndExactTierFormsItsOwnSet) {
    constexpr auto D = WeaponAffinity::Divine;
    constexpr auto G = WeaponAffinity::Godslayer;
    constexpr auto N = WeaponAffinity::None;
    using T = EquipTier;
    struct Case {
        const char* what;
        // An initializer_list does not own its elements. They live as long as the array of cases
        // below because that is initialised in place; a Case copied out of it would point at dead
        // storage.
        std::initializer_list<Worn> worn;
        AffinitySetResult expected;
    };
    // Four S and two A show the sums: S reaches two pieces (0.10 speed) and four (0.05 reduction),
    // A reaches two (0.05 speed), and no tier has the six needed for the damage bonus. Three S and
    // three SS reach only the two-piece step each, 0.10 + 0.15. In the two-set case the Divine C
    // piece is not even counted, so divineCount is 2, while the None piece joins the Godslayer
    // one.
    const Case cases[] = {
        {"six Divine SSS",
         {{T::SSS, D}, {T::SSS, D}, {T::SSS, D}, {T::SSS, D}, {T::SSS, D}, {T::SSS, D}},
         {.divineCount = 6, .attackSpeedBonus = 0.20f, .damageReduction = 0.12f, .divineDamageBonus = 0.50f}},
        {"six None A count as Godslayer",
         {{T::A, N}, {T::A, N}, {T::A, N}, {T::A, N}, {T::A, N}, {T::A, N}},
         {.godslayerCount = 6, .attackSpeedBonus = 0.05f, .damageReduction = 0.03f, .godslayerDamageBonus = 0.15f}},
        {"six Divine B form nothing", {{T::B, D}, {T::B, D}, {T::B, D}, {T::B, D}, {T::B, D}, {T::B, D}}, {}},
        {"four Divine S and two Divine A",
         {{T::S, D}, {T::S, D}, {T::S, D}, {T::S, D}, {T::A, D}, {T::A, D}},
         {.divineCount = 6, .attackSpeedBonus = 0.10f + 0.05f, .damageReduction = 0.05f}},
        {"neighbouring tiers never combine",
         {{T::S, D}, {T::S, D}, {T::S, D}, {T::SS, D}, {T::SS, D}, {T::SS, D}},
         {.divineCount = 6, .attackSpeedBonus = 0.10f + 0.15f}},
        {"two sets add up",
         {{T::S, D}, {T::S, D}, {T::A, G}, {T::A, N}, {T::C, D}},
         {.divineCount = 2, .godslayerCount = 2, .attackSpeedBonus = 0.10f + 0.05f}},
        {"a lone piece", {{T::SSS, G}}, {.godslayerCount = 1}},
    };
    for (const Case& c : cases) {
        Wear(c.worn);
        const AffinitySetResult result = AffinitySetBonus::Evaluate(equipment);
        EXPECT_EQ(result.divineCount, c.expected.divineCount) << c.what;
        EXPECT_EQ(result.godslayerCount, c.expected.godslayerCount) << c.what;
        EXPECT_FLOAT_EQ(result.attackSpeedBonus, c.expected.attackSpeedBonus) << c.what;
        EXPECT_FLOAT_EQ(result.damageReduction, c.expected.damageReduction) << c.what;
        EXPECT_FLOAT_EQ(result.divineDamageBonus, c.expected.divineDamageBonus) << c.what;
        EXPECT_FLOAT_EQ(result.godslayerDamageBonus, c.expected.godslayerDamageBonus) << c.what;
        EXPECT_EQ(result.ascensionPerStack + result.executionerHighHPBonus + result.executionerLowHPBonus, 0.0f);
    }
    // Without equipment the result is all defaults, so a caller need not check for null.
    EXPECT_EQ(AffinitySetBonus::Evaluate(nullptr), AffinitySetResult{});

    Wear({{T::S, D}, {T::S, N}, {T::S, G}, {T::SS, G}});
    // None and Godslayer are one group, so asking for None finds both S pieces. The SS piece is
    // left out because the tier must match exactly.
    EXPECT_EQ(AffinitySetBonus::PieceCount(equipment, WeaponAffinity::None, T::S), 2);
    EXPECT_EQ(AffinitySetBonus::PieceCount(equipment, WeaponAffinity::Divine, T::S), 1);
    EXPECT_EQ(AffinitySetBonus::PieceCount(nullptr, WeaponAffinity::Divine, T::S), 0);
}

TEST(SetBonusTexts, NameTheStepsOfEachRank) {
    EXPECT_EQ(AffinitySetBonus::TierRank(EquipTier::A), 0);
    EXPECT_EQ(AffinitySetBonus::TierRank(EquipTier::SSS), 3);
    EXPECT_EQ(AffinitySetBonus::TierRank(EquipTier::B), -1);
    EXPECT_EQ(AffinitySetBonus::Lookup(AffinitySetBonus::ATTACK_SPEED, -1), 0.0f);
    // A rank above the table reads its last entry, while a negative one gives zero. RankName below
    // differs: it answers a dash on both sides.
    EXPECT_EQ(AffinitySetBonus::Lookup(AffinitySetBonus::ATTACK_SPEED, 9), 0.20f);
    EXPECT_EQ(AffinitySetBonus::Pct(AffinitySetBonus::ASCENSION_PER_STACK, 1), "1.5%");
    EXPECT_EQ(AffinitySetBonus::StepTitle(4), "4 Pieces");
    EXPECT_EQ(AffinitySetBonus::StepDescription(WeaponAffinity::Divine, 2, 0), "Attack Speed increases by 5%.");
    EXPECT_EQ(AffinitySetBonus::StepDescription(WeaponAffinity::Divine, 4, 2), "Damage taken is reduced by 8%.");
    EXPECT_EQ(AffinitySetBonus::StepDescription(WeaponAffinity::Divine, 6, 3), "Divine Damage increases by 50%.");
    EXPECT_EQ(AffinitySetBonus::StepDescription(WeaponAffinity::None, 6, 1), "Godslayer Damage increases by 25%.");
    // Three pieces is not a step, so there is no text for it.
    EXPECT_EQ(AffinitySetBonus::StepDescription(WeaponAffinity::Divine, 3, 1), "");
    EXPECT_EQ(AffinitySetBonus::RankName(2), "SS");
    EXPECT_EQ(AffinitySetBonus::RankName(4), "-");
    EXPECT_EQ(AffinitySetBonus::RankName(-1), "-");
}

} // namespace
} // namespace ostras
