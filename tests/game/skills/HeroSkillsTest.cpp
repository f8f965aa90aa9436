#include <gtest/gtest.h>

#include "game/hero/PlayerController.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"
#include "tests/game/skills/SkillTestKit.h"

// How the hero starts, forwards and stops its weapon skills.
namespace ostras::test {
namespace {

using HeroSkills = HeroFixture;

TEST_F(HeroSkills, DyingAndStandingUpAgainCancelEverySkillWieldedOrNot) {
    TestSkill& sword = AddTestSkill(Root(), 0, 2);
    Object& child = Object::Create("Satchel", &Root());
    child.SetActive(false);
    TestSkill& hidden = AddTestSkill(child, 1, 4);
    Step();
    ASSERT_TRUE(sword.Execute());
    hero->ReceiveDamage({.attack = 1e6f, .trueDamage = true});
    EXPECT_FALSE(sword.IsCasting());
    EXPECT_EQ(sword.cancels, 1);
    EXPECT_EQ(hidden.cancels, 1) << "inactive ones too";
    EXPECT_FALSE(hero->IsUsingSkill());
    hero->InstantRespawn();
    EXPECT_EQ(sword.cancels, 2);
    EXPECT_FALSE(hero->IsUsingSkill());
}

TEST_F(HeroSkills, ASkillIsRefusedWhenUnequippedSilencedOrWhileAnotherRuns) {
    TestSkill& sword = AddTestSkill(Root(), 0, 1);
    Root().Add<WeaponSkillManager>();
    auto& system = Object::Create("Skill system").Add<SkillSystem>();
    Step(4);
    ASSERT_TRUE(system.EquipSkill(0, 3, 5));
    EXPECT_FALSE(hero->TryUseSkill(3)) << "skill 3 came off its slot";
    ASSERT_TRUE(sword.Execute());
    EXPECT_FALSE(hero->TryUseSkill(0)) << "a cast runs";
    sword.EndSkill();
    hero->ApplySilence(1.0f);
    EXPECT_FALSE(hero->TryUseSkill(0));
    EXPECT_FALSE(hero->TryUseSkill(6));
    EXPECT_FALSE(hero->TryUseSkill(-1));
}

TEST_F(HeroSkills, TheSwordsMaxCooldownIsItsSkillsAndTheDefaultWithoutOne) {
    TestSkill& phantom = AddTestSkill(Root(), 0, 1);
    phantom.cooldown = 4.0f;
    hero->FindSwordSkillRefs();
    EXPECT_FLOAT_EQ(hero->GetSkillMaxCooldown(0), 4.0f);
    EXPECT_FLOAT_EQ(hero->GetSkillMaxCooldown(5), 25.0f);
    EXPECT_FLOAT_EQ(hero->GetSkillMaxCooldown(9), 1.0f);
}

} // namespace
} // namespace ostras::test
