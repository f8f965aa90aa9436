/*
 * Puts test skills on the hero and drives them through casts, death, silence, weapon changes and
 * the dash. Results are read from the hero's own state, the cancel counts of the test skills and
 * the texts on the buttons. Scenes are put together first and stepped before anything is cast, and
 * a test that needs the passive tree loads its content before adding the component.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/MobileActionButtons.h"
#include "game/skills/PassiveSkillTree.h"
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
    // A search that visits only active objects would miss the skill on this child.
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
    // The respawn cancels again although nothing is being cast, so a skill's cancel has to bear
    // being called while idle and more than once.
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
    // Ends the cast first, so that the next refusal is due to the silence and not to a skill still
    // running.
    sword.EndSkill();
    hero->ApplySilence(1.0f);
    EXPECT_FALSE(hero->TryUseSkill(0));
    EXPECT_FALSE(hero->TryUseSkill(6));
    EXPECT_FALSE(hero->TryUseSkill(-1));
}

TEST_F(HeroSkills, ImmortalBladeTurnsAKillingBlowIntoATenthOfLifeAndBriefInvincibility) {
    // Has to come before the component is added: a tree made before its content is read has no
    // nodes, and the blade would never save the hero.
    ASSERT_TRUE(PassiveSkillTree::Load(Content::Root()));
    Object& skills = Object::Create("Skills");
    skills.Add<SkillSystem>();
    auto& tree = skills.Add<PassiveSkillTree>();
    Root().Add<WeaponSkillManager>(); // the blade is the sword's
    Step(4);
    // Nine branches of four nodes, held flat. The passive's number is 4 * branch + node, so it
    // serves directly as the index.
    std::vector<int32_t> ranks(36, 0);
    ranks[static_cast<size_t>(PassiveType::ImmortalBlade)] = 1;
    tree.SetAllRanks(ranks);
    int died = 0;
    hero->OnPlayerDied.SubscribeForever([&] { ++died; });
    hero->ReceiveDamage({.attack = 1e9f, .trueDamage = true});
    EXPECT_FALSE(hero->IsDead());
    EXPECT_FLOAT_EQ(hero->stats.currentHP, hero->stats.maxHP * 0.1f);
    EXPECT_TRUE(hero->IsInvincible());
    EXPECT_EQ(died, 0);
    hero->ReceiveDamage({.attack = 1e9f, .trueDamage = true});
    EXPECT_FALSE(hero->IsDead()) << "untouchable for a moment";
    // Just outlasts the 2 seconds of invincibility, yet stays far below the blade's cooldown,
    // which is at least 30 seconds at its shortest. The next blow therefore lands while no save is
    // ready.
    Play(2.1);
    hero->ReceiveDamage({.attack = 1e9f, .trueDamage = true});
    EXPECT_TRUE(hero->IsDead()) << "the blade is cooling";
    EXPECT_EQ(died, 1);
}

TEST_F(HeroSkills, TheSwordsMaxCooldownIsItsSkillsAndTheDefaultWithoutOne) {
    TestSkill& phantom = AddTestSkill(Root(), 0, 1);
    phantom.cooldown = 4.0f;
    hero->phantomSlash = &phantom;
    EXPECT_FLOAT_EQ(hero->GetSkillMaxCooldown(0), 4.0f);
    // No skill is assigned here, so a default for that number is used; number 9 falls through to 1
    // second.
    EXPECT_FLOAT_EQ(hero->GetSkillMaxCooldown(5), 25.0f);
    EXPECT_FLOAT_EQ(hero->GetSkillMaxCooldown(9), 1.0f);
}

TEST_F(HeroSkills, TheButtonsShowTheCooldownOfWhoeverKeepsIt) {
    auto& gear = AddGear();
    TestSkill& reap = AddTestSkill(Root(), 2, 1);
    reap.cooldown = 6.0f;
    TestSkill& blink = AddTestSkill(Root(), 1, 1);
    blink.cooldown = 4.0f;
    auto& skills = Root().Add<WeaponSkillManager>();
    skills.scytheReapingCharge = &reap;
    skills.riftBlink = &blink;
    auto& buttons = Object::Create("Buttons").Add<MobileActionButtons>();
    buttons.skillCooldownFills[0] = Object::Create("Fill").Add<Image>();
    buttons.skillCooldownTexts[0] = Object::Create("Count").Add<Text>();
    buttons.dashCooldownFill = Object::Create("Dash fill").Add<Image>();
    buttons.dashCooldownText = Object::Create("Dash count").Add<Text>();
    Step(4);

    Wield(gear, WeaponType::Scythe);
    ASSERT_TRUE(reap.Execute());
    Step();
    EXPECT_EQ(buttons.skillCooldownTexts[0]->Get(), "6.0") << "the scythe's skill keeps its own";
    EXPECT_NEAR(buttons.skillCooldownFills[0]->fillAmount, 1.0f, 0.01f);
    reap.EndSkill();
    ASSERT_TRUE(hero->TryDash());
    Step();
    EXPECT_EQ(buttons.dashCooldownText->Get(), "3.0") << "the hero's dash";

    Wield(gear, WeaponType::Staff);
    hero->ResetCombatState();
    ASSERT_TRUE(blink.Execute());
    Step();
    // The same button read 3.0 under the scythe. Its source changes with the weapon in hand, from
    // the hero's dash to the skill set as riftBlink.
    EXPECT_EQ(buttons.dashCooldownText->Get(), "4.0") << "the staff's blink";
    EXPECT_EQ(buttons.skillCooldownTexts[0]->Get(), "") << "the staff's first skill is not cooling";
}

} // namespace
} // namespace ostras::test
