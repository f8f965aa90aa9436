/*
 * Exercises the special effects a weapon gets from its affinity and type. The table is checked by
 * itself first; the fixture then equips real weapons on a hero and feeds hits to the option
 * component, which keeps stacks and marks per enemy instance id. What an effect deals is read from
 * the blows the dummy enemy records. The procs are random, so tests repeat hits up to a bound
 * instead of expecting a given hit to land a stack.
 */
#include "game/hero/combat/WeaponSpecialOption.h"

#include <gtest/gtest.h>

#include "game/hero/combat/EnemyTarget.h"
#include "tests/game/skills/SkillTestKit.h"

namespace ostras::test {
namespace {

TEST(WeaponOptionTable, TheAffinityAndTypeChooseTheOptionAndTheGradeItsStrength) {
    struct Case {
        WeaponAffinity affinity;
        WeaponType type;
        WeaponOptionType option;
    };
    for (auto [affinity, type, option] :
         {Case{WeaponAffinity::Divine, WeaponType::Sword, WeaponOptionType::DivinePiercing},
          {WeaponAffinity::Divine, WeaponType::Staff, WeaponOptionType::DivineJudgment},
          {WeaponAffinity::Divine, WeaponType::Scythe, WeaponOptionType::None},
          {WeaponAffinity::Godslayer, WeaponType::Sword, WeaponOptionType::AbyssalCurse},
          {WeaponAffinity::Godslayer, WeaponType::Staff, WeaponOptionType::AbyssalCurse},
          {WeaponAffinity::Godslayer, WeaponType::Scythe, WeaponOptionType::Bleed},
          {WeaponAffinity::None, WeaponType::Sword, WeaponOptionType::None}})
        EXPECT_EQ(WeaponOptionTable::GetOptionType(affinity, type), option);

    // Grades outside the table are clamped to its ends: -3 reads the first row and 99 the last, so
    // neither can index out of range.
    EXPECT_FLOAT_EQ(WeaponOptionTable::GetValue(WeaponOptionType::Bleed, -3), 2.0f) << "row 0";
    EXPECT_FLOAT_EQ(WeaponOptionTable::GetValue(WeaponOptionType::Bleed, 99), 22.0f) << "row 27";
    EXPECT_FLOAT_EQ(WeaponOptionTable::GetValue(WeaponOptionType::AbyssalCurse, 13), 200.0f) << "A2";
    EXPECT_FLOAT_EQ(WeaponOptionTable::GetValue(WeaponOptionType::None, 13), 0.0f);
    EXPECT_EQ(WeaponOptionTable::GetOptionName(WeaponOptionType::AbyssalCurse), "Slayer Echo");
    EXPECT_EQ(WeaponOptionTable::GetDescription(WeaponOptionType::DivineJudgment, 95.0f),
              "Basic attacks apply Judgment Mark. Skills consume the mark to deal 95% ATK Power as bonus Magic Damage "
              "to the target. Does not stack. After a detonation, that target cannot be marked again for 1.5s.");
}

struct Options : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        gear = &AddGear();
        option = &Root().Add<WeaponSpecialOption>();
        Step();
    }

    void Wear(WeaponAffinity affinity, WeaponType type, EquipTier tier) {
        // The weapon slot holds one item, so each call replaces the weapon worn before, and with
        // it the option in force.
        gear->Equip(EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{tier, 1}, affinity, type));
    }

    /// Hits until the stacks reach `stacks` (each hit procs at 35 %).
    void StackUp(Dummy& enemy, int stacks, bool basic = false) {
        const uint64_t id = enemy.Owner().InstanceId();
        // The two counts can be summed because the worn weapon gives only one of the effects. The
        // limit of 200 hits ends the loop when the target cannot be reached: asking for 6 stacks,
        // where 5 is the most, uses up all of them.
        for (int i = 0; i < 200 && option->GetBleedStacks(id) + option->GetCurseStacks(id) < stacks; ++i)
            option->OnHit(id, hero->stats.attack, basic, EnemyTarget::FromScenode(&enemy.Owner()));
    }

    EquipmentManager* gear = nullptr;
    WeaponSpecialOption* option = nullptr;
};

TEST_F(Options, PiercingBlendsTheArmourFreeShareIn) {
    Wear(WeaponAffinity::Divine, WeaponType::Sword, EquipTier::SSS);
    // 440 is 80 % of the 300 dealt through armour plus 20 % of the 1000 without it: 240 + 200.
    EXPECT_FLOAT_EQ(option->ApplyDivinePiercingDamage(300.0f, 50.0f, 1000.0f), 440.0f);
    Wear(WeaponAffinity::Godslayer, WeaponType::Sword, EquipTier::SSS);
    EXPECT_FLOAT_EQ(option->ApplyDivinePiercingDamage(300.0f, 50.0f, 1000.0f), 300.0f) << "not the curse's business";
}

TEST_F(Options, FiveBleedStacksAtSTierTickSixHundredASecondInSilenceAndAChangeOfGearClearsThem) {
    Wear(WeaponAffinity::Godslayer, WeaponType::Scythe, EquipTier::S);
    // A round attack makes the tick easy to follow: 600 from five stacks is 120 each, or 12 % of
    // 1000 attack.
    hero->stats.attack = 1000.0f;
    hero->stats.armorPenetration = 0.0f;
    Dummy& enemy = AddEnemy({0.0f, 0.0f, 3.0f}, 1e6f);
    const uint64_t id = enemy.Owner().InstanceId();
    StackUp(enemy, 5);
    ASSERT_EQ(option->GetBleedStacks(id), 5);
    StackUp(enemy, 6);
    EXPECT_EQ(option->GetBleedStacks(id), 5) << "never above five";
    // Forget earlier blows so that the first entry is the bleed's tick. The 1.05 s played next is
    // one second and a little slack.
    enemy.blows.clear();
    Play(1.05);
    ASSERT_FALSE(enemy.blows.empty());
    EXPECT_NEAR(enemy.blows[0].damage, 600.0f, 1.0f);
    EXPECT_TRUE(enemy.blows[0].silent);
    hero->stats.dmgToBleedingEnemy = 0.5f;
    // Id 0 names no bleeding enemy, so the subtraction cancels every other multiplier and leaves
    // the bleed bonus alone.
    EXPECT_FLOAT_EQ(hero->stats.GetOutgoingMultiplier(DamageTag::MeleePhysic, id, 1.0f) -
                        hero->stats.GetOutgoingMultiplier(DamageTag::MeleePhysic, 0, 1.0f),
                    0.5f)
        << "the hero's bonus against a bleeding enemy";

    Wear(WeaponAffinity::Godslayer, WeaponType::Scythe, EquipTier::A);
    EXPECT_FALSE(option->HasBleed(id)) << "any change of equipment clears the stacks";
}

TEST_F(Options, TheFifthEchoBurstsAndAJudgmentMarkWaitsAfterItsDetonation) {
    Wear(WeaponAffinity::Godslayer, WeaponType::Staff, EquipTier::D);
    Dummy& enemy = AddEnemy({0.0f, 0.0f, 3.0f}, 1e6f);
    const uint64_t id = enemy.Owner().InstanceId();
    StackUp(enemy, 4);
    ASSERT_EQ(option->GetCurseStacks(id), 4);
    ASSERT_TRUE(enemy.blows.empty());
    // Stops at the first blow, which the fifth stack causes. Further hits would start a new set of
    // stacks and spoil the checks below.
    for (int i = 0; i < 200 && enemy.blows.empty(); ++i)
        option->OnHit(id, 100.0f, false, EnemyTarget::FromScenode(&enemy.Owner()));
    ASSERT_EQ(enemy.blows.size(), 1u);
    EXPECT_FALSE(option->HasCurse(id)) << "the burst resets the stacks";

    // The enemy's record is not cleared here: the burst remains as blow one, so the detonation
    // below must bring the count to two.
    Wear(WeaponAffinity::Divine, WeaponType::Staff, EquipTier::D);
    const EnemyTarget target = EnemyTarget::FromScenode(&enemy.Owner());
    option->OnHit(id, 100.0f, false, target);
    EXPECT_EQ(enemy.blows.size(), 1u) << "a skill on an unmarked target deals nothing extra";
    // The third argument tells a basic attack from a skill: true places the mark, false spends it.
    option->OnHit(id, 100.0f, true, target);
    ASSERT_TRUE(option->HasJudgmentMark(id));
    option->OnHit(id, 100.0f, false, target);
    EXPECT_EQ(enemy.blows.size(), 2u) << "the skill detonates the mark";
    option->OnHit(id, 100.0f, true, target);
    EXPECT_FALSE(option->HasJudgmentMark(id)) << "not again within 1.5 s";
    Play(1.6);
    option->OnHit(id, 100.0f, true, target);
    EXPECT_TRUE(option->HasJudgmentMark(id));
}

} // namespace
} // namespace ostras::test
