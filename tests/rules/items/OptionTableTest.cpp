/*
 * Checks the option table's fixed values, texts and lists, then its weighted draws, and finally
 * the batch rerolls. Table lookups are static calls that answer out-of-range input with a neutral
 * result. Rerolls pass through three functions: one refuses a bad request, one pays and rolls
 * until the stones, the asked count or a match ends the batch, and one compares a single roll with
 * the filters. A batch returns its rolls as flat arrays with four entries per roll. Tests that
 * draw use a seeded Random, so adding or reordering draws changes the results that follow.
 */
#include "rules/items/OptionTable.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "rules/items/OptionReroll.h"

namespace ostras {
namespace {

TEST(OptionTable, ValuesNamesAndColoursComeFromTheirRows) {
    struct Case {
        OptionAttribute attribute;
        int tier;
        float value;
        const char* shown;
    };
    // Two decimals are rounded, not cut: 0.00125 is 0.125% and shows as 0.13%. Tiers 7 and -1 and
    // attribute 32 have no row and must read as zero.
    for (auto [attribute, tier, value, shown] : {
             Case{OptionAttribute::AttackPower, 0, 0.01172f, "1.17%"},
             {OptionAttribute::AttackPower, 6, 0.75f, "75.00%"},
             {OptionAttribute::MaxHP, 0, 0.01171875f, "1.17%"},
             {OptionAttribute::CritChance, 3, 0.00773f, "0.77%"},
             {OptionAttribute::LifeSteal, 1, 0.00125f, "0.13%"},
             {OptionAttribute::MoveSpeed, 2, 0.02344f, "2.34%"},
             {OptionAttribute::DmgReduction, 5, 0.025f, "2.50%"},
             {OptionAttribute::HPRegen, 7, 0.0f, "0.00%"},
             {OptionAttribute::HPRegen, -1, 0.0f, "0.00%"},
             {static_cast<OptionAttribute>(32), 3, 0.0f, "0.00%"},
         }) {
        // Values are compared exactly, because the text alone cannot tell 0.01172 from 0.01171875:
        // both show as 1.17%.
        EXPECT_EQ(OptionTable::GetValue(attribute, tier), value) << static_cast<int>(attribute) << " at " << tier;
        EXPECT_EQ(OptionTable::FormatValue(attribute, tier), shown) << static_cast<int>(attribute) << " at " << tier;
    }
    EXPECT_EQ(OptionTable::GetDisplayName(OptionAttribute::GodDmgIncrease), "Divine Dmg Increase");
    EXPECT_EQ(OptionTable::GetDisplayName(OptionAttribute::HPRegen), "HP Regeneration");
    EXPECT_EQ(OptionTable::GetDisplayName(static_cast<OptionAttribute>(40)), "");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(OptionTable::GetTierColor(4), (Color{1.0f, 0.84f, 0.0f, 1.0f}));
    EXPECT_EQ(OptionTable::GetTierColor(0), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // A tier without a colour of its own gets opaque white.
    EXPECT_EQ(OptionTable::GetTierColor(9), (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(OptionTable::GetAvailableOptions(EquipSlot::Armor).size(), 7u);
    // Indexing the list fixes its order as well as its contents.
    EXPECT_EQ(OptionTable::GetAvailableOptions(EquipSlot::Ring)[4], OptionAttribute::SkillCDReduction);
    EXPECT_TRUE(OptionTable::GetAvailableOptions(static_cast<EquipSlot>(6)).empty());
}

TEST(OptionTable, RollsFollowTheTierWeightsAndTheSlotsList) {
    Random random(7);
    std::array<int, 7> tiers{};
    // The tier is used as an index unchecked, so RollTier has to stay within 0 to 6.
    for (int i = 0; i < 40000; ++i) ++tiers[static_cast<size_t>(OptionTable::RollTier(random))];
    // With 40000 draws the standard deviation of this share is about 0.0025, so the margin of 0.01
    // is four of them. The rarer tier 4 has a smaller spread and gets a tighter margin.
    EXPECT_NEAR(tiers[0] / 40000.0, 0.5025, 0.01);
    EXPECT_NEAR(tiers[1] / 40000.0, 0.22, 0.01);
    EXPECT_NEAR(tiers[4] / 40000.0, 0.05, 0.005);
    EXPECT_GT(tiers[6], 0);
    // Tier 6 has to turn up, but in fewer than 250 of 40000 draws, which is 0.625%.
    EXPECT_LT(tiers[6], 250);
    for (int i = 0; i < 200; ++i) {
        const OptionAttribute rolled = OptionTable::RollAttribute(EquipSlot::Boots, random);
        std::span<const OptionAttribute> boots = OptionTable::GetAvailableOptions(EquipSlot::Boots);
        EXPECT_NE(std::find(boots.begin(), boots.end(), rolled), boots.end());
    }
    // A slot with no list still yields an attribute, AttackPower, and not an error.
    EXPECT_EQ(OptionTable::RollAttribute(static_cast<EquipSlot>(9), random), OptionAttribute::AttackPower);
}

TEST(OptionReroll, RefusesRequestsTheServerCannotRoll) {
    // This request sits on the limits: 50 rolls is the most allowed, three locks leave one line to
    // roll, and tier 6 is the highest. Each case below changes one field, so a refusal can only
    // come from that field.
    const RerollBatchRequest good{.slot = 5,
                                  .preset = 4,
                                  .rolls = 50,
                                  .locked = {true, true, true, false},
                                  .stopAttributes = {15},
                                  .stopTiers = {6}};
    EXPECT_EQ(RerollRequestProblem(good), std::nullopt);
    // The lambda changes a copy, so no change carries over into the next case.
    auto with = [&good](auto change) {
        RerollBatchRequest request = good;
        change(request);
        return RerollRequestProblem(request).has_value();
    };
    EXPECT_TRUE(with([](RerollBatchRequest& r) { r.slot = 6; }));
    EXPECT_TRUE(with([](RerollBatchRequest& r) { r.preset = -1; }));
    EXPECT_TRUE(with([](RerollBatchRequest& r) { r.rolls = 0; }));
    EXPECT_TRUE(with([](RerollBatchRequest& r) { r.rolls = 51; }));
    // With all four lines locked nothing would be left to roll.
    EXPECT_TRUE(with([](RerollBatchRequest& r) { r.locked = {true, true, true, true}; }));
    // The lock list needs one flag for each of the four lines; a shorter list is refused and not
    // padded.
    EXPECT_TRUE(with([](RerollBatchRequest& r) { r.locked = {false, false}; }));
    EXPECT_TRUE(with([](RerollBatchRequest& r) { r.stopAttributes = {0}; })) << "attack power is no ring line";
    EXPECT_TRUE(with([](RerollBatchRequest& r) { r.stopTiers = {7}; }));
}

TEST(OptionReroll, ABatchPaysEachRollAndStopsAtTheFirstMatch) {
    Random random(3);
    // No filter: every roll asked is made while the stones last, and the count that remains is always sent.
    RerollBatchRequest plain{.slot = 0, .preset = 0, .rolls = 50, .locked = {true, false, false, false}};
    // A roll costs 20 stones here, so 50 rolls use up exactly 1000. Ending at zero does not set
    // outOfStones, since no requested roll went unpaid.
    RerollBatchResponse all = RollOptionBatch(plain, 1000, random);
    EXPECT_EQ(all.rollsUsed, 50);
    EXPECT_FALSE(all.matched);
    EXPECT_FALSE(all.outOfStones);
    EXPECT_EQ(all.remaining, 0);
    // Each roll reports all four lines, the locked one included: 50 × 4 = 200.
    EXPECT_EQ(all.attributes.size(), 200u);
    EXPECT_EQ(all.tiers.size(), 200u);

    // 125 stones pay for six rolls (120) and leave 5, too few for a seventh.
    RerollBatchResponse some = RollOptionBatch(plain, 125, random);
    EXPECT_EQ(some.rollsUsed, 6);
    EXPECT_TRUE(some.outOfStones);
    EXPECT_EQ(some.remaining, 5);
    EXPECT_EQ(some.attributes.size(), 24u);

    RerollBatchResponse none = RollOptionBatch(plain, 19, random);
    EXPECT_EQ(none.rollsUsed, 0);
    EXPECT_TRUE(none.outOfStones);
    EXPECT_EQ(none.remaining, 19) << "a reply that paid nothing still says what the player holds";
    EXPECT_TRUE(none.attributes.empty());

    // Any attribute at tier D or C on the three unlocked lines: common enough to stop early.
    RerollBatchRequest filtered = plain;
    // The attribute filter stays empty, which accepts any attribute.
    filtered.stopTiers = {0, 1};
    // A million stones cover all 50 rolls (1000 stones), so running out cannot be what ends this
    // batch.
    RerollBatchResponse stopped = RollOptionBatch(filtered, 1'000'000, random);
    // Both assertions have to stop the test on failure, because the index arithmetic below relies
    // on a match that came before the last allowed roll.
    ASSERT_TRUE(stopped.matched);
    ASSERT_LT(stopped.rollsUsed, 50);
    EXPECT_EQ(stopped.attributes.size(), 4u * static_cast<size_t>(stopped.rollsUsed));
    EXPECT_EQ(stopped.remaining, 1'000'000 - 20 * stopped.rollsUsed);
    const size_t last = 4u * static_cast<size_t>(stopped.rollsUsed - 1);
    for (size_t line = 1; line < 4; ++line) EXPECT_LE(stopped.tiers[last + line], 1);
    // No earlier roll may match, or the batch would have paid for rolls after its first match.
    for (int roll = 0; roll + 1 < stopped.rollsUsed; ++roll)
        EXPECT_FALSE(MeetsRerollFilters(filtered, &stopped.attributes[4u * roll], &stopped.tiers[4u * roll]));
}

TEST(OptionReroll, AFilterLooksOnlyAtUnlockedLines) {
    const RerollBatchRequest request{
        .slot = 0, .rolls = 1, .locked = {false, true, false, false}, .stopAttributes = {0, 1}, .stopTiers = {5, 6}};
    const std::array<int32_t, 4> attributes{0, 9, 1, 0};
    EXPECT_TRUE(MeetsRerollFilters(request, attributes.data(), std::array<int32_t, 4>{5, 0, 6, 6}.data()));
    EXPECT_FALSE(MeetsRerollFilters(request, attributes.data(), std::array<int32_t, 4>{5, 6, 4, 6}.data()));
    RerollBatchRequest anyTier = request;
    anyTier.stopTiers.clear();
    EXPECT_TRUE(MeetsRerollFilters(anyTier, attributes.data(), std::array<int32_t, 4>{0, 0, 0, 0}.data()));
    EXPECT_FALSE(MeetsRerollFilters(anyTier, std::array<int32_t, 4>{0, 0, 8, 0}.data(),
                                    std::array<int32_t, 4>{0, 0, 0, 0}.data()));
}

} // namespace
} // namespace ostras
