/*
 * Puts a weapon skill manager through changes of weapon, range queries, resets and tag lookups,
 * with test skills whose reach, cooldown and cancel count the tests can set or read. Weapons
 * change through the equipment manager, as they do for the hero, and the outcome is read from the
 * skills' enabled flags, the hero's casting state, the animator and the announced types. The
 * fixture wires the rows and the dash before it runs its first frames, so a test starts with the
 * sword's row on and one announcement recorded.
 */
#include "game/skills/WeaponSkillManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "game/skills/SkillSystem.h"
#include "tests/game/skills/SkillTestKit.h"

namespace ostras::test {
namespace {

/// The hero with six test skills for each weapon and a dash, wired into the manager as the rig does, and its gear.
struct Manager : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        gear = &AddGear();
        for (int weapon = 0; weapon < 3; ++weapon)
            for (int row = 1; row <= 6; ++row) skills[weapon][row - 1] = &AddTestSkill(Root(), weapon, row);
        // The dash claims the same weapon and row as skills[1][0], so a lookup that searched by
        // those numbers could return either; the tests tell the two apart by pointer.
        dash = &AddTestSkill(Root(), 1, 1);
        manager = &Root().Add<WeaponSkillManager>();
        for (int weapon = 0; weapon < 3; ++weapon) {
            WeaponSkillManager::SkillRow row{};
            for (int i = 0; i < 6; ++i) row[static_cast<size_t>(i)] = skills[weapon][i];
            manager->SetWeaponSkills(weapon, row);
        }
        manager->riftBlink = dash;
        const AnimationLibrary* library = Animation::Library();
        manager->swordController = library->FindController("humanoid");
        manager->staffOverrideController = library->FindController("hero_staff");
        manager->scytheOverrideController = library->FindController("hero_scythe");
        // Subscribed before the first frames run, so that the type announced at the start lands in
        // the list as well.
        manager->OnWeaponTypeChanged.Subscribe(&Root(), [this](WeaponType type) { announced.push_back(type); });
        Step(4);
    }

    // Not the opposite of Disabled: a row switched on only in part fails both, so a half-finished
    // change of weapon cannot pass either check.
    bool Enabled(int weapon) const {
        for (const TestSkill* skill : skills[weapon])
            if (!skill->IsEnabled()) return false;
        return true;
    }
    bool Disabled(int weapon) const {
        for (const TestSkill* skill : skills[weapon])
            if (skill->IsEnabled()) return false;
        return true;
    }

    EquipmentManager* gear = nullptr;
    WeaponSkillManager* manager = nullptr;
    // Indexed by weapon, then by row less one: rows count from 1, so skills[0][2] is the sword's
    // row 3.
    TestSkill* skills[3][6] = {};
    TestSkill* dash = nullptr;
    std::vector<WeaponType> announced;
};

TEST_F(Manager, WithNoWeaponTheSwordRulesAndAStaffBindsItsSkillsDashAndClipsWithoutBreakingAWalk) {
    EXPECT_TRUE(manager->IsSword());
    EXPECT_TRUE(Enabled(0));
    EXPECT_TRUE(Disabled(1));
    EXPECT_TRUE(Disabled(2));
    EXPECT_FALSE(dash->IsEnabled());
    EXPECT_EQ(announced, std::vector<WeaponType>{WeaponType::Sword});
    EXPECT_EQ(manager->GetSkill(1, 1), skills[1][0]) << "the dash never takes the staff's first row";
    EXPECT_FLOAT_EQ(manager->BasicAttackRange(), 2.6f);

    // Set before the swap of controllers, so that a swap which cleared the parameters would read
    // back something other than 1.
    animator->SetFloat("Speed", 1.0f);
    Wield(*gear, WeaponType::Staff);
    EXPECT_TRUE(manager->IsStaff());
    EXPECT_TRUE(Disabled(0));
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(dash->IsEnabled());
    EXPECT_EQ(animator->Controller(), manager->staffOverrideController);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f) << "the walk carries over";
    EXPECT_EQ(announced.back(), WeaponType::Staff);

    // Another staff: announced again, and nothing else changes.
    dash->SetEnabled(false);
    // The item differs but its type does not. The dash, switched off by hand just before, is the
    // probe: binding the row anew would switch it on. The count of three is the sword at the start
    // and the two staffs.
    Wield(*gear, WeaponType::Staff, WeaponAffinity::Divine);
    EXPECT_EQ(announced.size(), 3u);
    EXPECT_FALSE(dash->IsEnabled()) << "no re-binding for the same type";
}

TEST_F(Manager, ChangingWeaponMidCastCancelsWhatThatWeaponWasDoingAndFreesTheHero) {
    TestSkill& swing = *skills[0][2];
    ASSERT_TRUE(swing.Execute());
    ASSERT_TRUE(hero->IsUsingSkill());
    Wield(*gear, WeaponType::Scythe);
    EXPECT_FALSE(swing.IsCasting());
    // Only a lower bound, so cancelling the same skill twice in one change is allowed.
    EXPECT_GE(swing.cancels, 1);
    EXPECT_FALSE(hero->IsUsingSkill());
    EXPECT_EQ(skills[1][0]->cancels, 0) << "the other weapons are left alone";

    // The second change leaves the scythe, which shows that the cancel follows the weapon being
    // put away and is not tied to the sword.
    ASSERT_TRUE(skills[2][0]->Execute());
    Wield(*gear, WeaponType::Staff);
    EXPECT_FALSE(skills[2][0]->IsCasting());
    EXPECT_FALSE(hero->IsUsingSkill());
}

TEST_F(Manager, TheBestSkillIsTheShortestReadyOneThatStillReachesAndNoneWhileSilenced) {
    const float reaches[6] = {3.0f, 6.0f, 8.0f, 6.0f, 1.0f, 9.0f};
    for (int row = 0; row < 6; ++row) skills[0][row]->reach = reaches[row];
    // At 5 m the reaches of 3 and 1 fall short, leaving 6, 8, 6 and 9. The least is 6, at indexes
    // 1 and 3, and the lower index wins.
    EXPECT_EQ(manager->GetBestSkillForRange(5.0f), 1) << "6 m, the first of the two in row order";
    ASSERT_TRUE(skills[0][1]->Execute());
    EXPECT_EQ(manager->GetBestSkillForRange(5.0f), 3) << "one casting is not ready: the other of 6 m";
    skills[0][1]->EndSkill();
    EXPECT_FLOAT_EQ(manager->GetMaxCombatRange(), 9.0f);
    hero->ApplySilence(2.0f);
    EXPECT_EQ(manager->GetBestSkillForRange(5.0f), -1);
}

TEST_F(Manager, AutomaticBattleCastsOnlyEquippedSkills) {
    auto& system = Object::Create("Skill system").Add<SkillSystem>();
    Step();
    ASSERT_TRUE(system.EquipSkill(0, 0, 5)) << "slot 0 takes skill 5; skill 0 comes off";
    // Reach falls by a metre a row, from 10 m for skill 0 to 5 m for skill 5.
    for (int row = 0; row < 6; ++row) skills[0][row]->reach = 10.0f - static_cast<float>(row);
    // The shortest reach of all is skill 4's, which is not equipped.
    std::vector<int> candidates;
    for (const IAutoSkill* skill : manager->GetAutoSkills()) candidates.push_back(skill->SkillIndex());
    EXPECT_EQ(candidates, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(manager->GetBestSkillForRange(4.0f), 5);
    EXPECT_FLOAT_EQ(manager->GetMaxCombatRange(), 9.0f) << "skill 0's 10 m is not in play";

    // With none equipped, the reach is the swing's.
    for (int slot = 0; slot < 4; ++slot) system.EquipSkill(1, slot, slot);
    Wield(*gear, WeaponType::Staff);
    for (TestSkill* skill : skills[1]) skill->reach = 0.5f;
    EXPECT_FLOAT_EQ(manager->GetMaxCombatRange(), manager->staffAttackRange);
}

TEST_F(Manager, TheDashAndTheResetsReachTheStaffAndScytheSkillsOnly) {
    dash->cooldown = 5.0f;
    EXPECT_FLOAT_EQ(manager->StaffDashCooldown(), 5.0f);
    Wield(*gear, WeaponType::Staff);
    ASSERT_TRUE(dash->Execute());
    EXPECT_GT(manager->StaffDashCooldownRemaining(), 0.0f);
    // Cast with the staff in hand, so that the reset is seen to cover both weapons and to end a
    // running cast as well as its cooldown.
    ASSERT_TRUE(skills[2][4]->Execute());
    manager->ResetAllCooldowns();
    EXPECT_FLOAT_EQ(manager->StaffDashCooldownRemaining(), 0.0f);
    EXPECT_FLOAT_EQ(skills[2][4]->CooldownRemaining(), 0.0f);
    EXPECT_FALSE(skills[2][4]->IsCasting());

    // With no dash set the manager must not follow the pointer: it answers with a cooldown of 8 s,
    // nothing remaining and a refusal.
    manager->riftBlink = nullptr;
    EXPECT_FLOAT_EQ(manager->StaffDashCooldown(), 8.0f);
    EXPECT_FLOAT_EQ(manager->StaffDashCooldownRemaining(), 0.0f);
    EXPECT_FALSE(manager->TryStaffDash());
    // Valid rows run from 1 to 6, so 0 and 7 are the nearest numbers outside on either side.
    EXPECT_FALSE(manager->TryExecuteSkill(0));
    EXPECT_FALSE(manager->TryExecuteSkill(7));
}

TEST_F(Manager, TheStaffTargetsTheNearestEnemyAndTheFirstFoundOfTwoAtOneDistance) {
    EXPECT_EQ(manager->FindStaffTarget(), nullptr);
    Dummy& first = AddEnemy({3.0f, 0.0f, 0.0f});
    AddEnemy({-3.0f, 0.0f, 0.0f});
    AddEnemy({0.0f, 0.0f, 9.0f});
    Step();
    EXPECT_EQ(manager->FindStaffTarget(), &first.Owner());
}

TEST_F(Manager, ADamageTagIsTheSkillsOwnForAnyWeaponAndNoneOutsideTheRows) {
    // The array index 3 is row 4 in the lookup below. Row 7 and weapon 3 each lie one past the end
    // and give an empty optional, not a default tag.
    skills[2][3]->damageTag = DamageTag::RangedMagic;
    EXPECT_EQ(manager->GetSkillDamageTag(2, 4), DamageTag::RangedMagic) << "the scythe's, while the sword rules";
    EXPECT_FALSE(manager->GetSkillDamageTag(2, 7).has_value());
    EXPECT_FALSE(manager->GetSkillDamageTag(3, 1).has_value());
}

} // namespace
} // namespace ostras::test
