/*
 * Steps a whole hero in a loaded scene and watches which skills answer, what cools down and what
 * ends a cast. RiggedHero installs services, loads the content and lets a registered scene build
 * the rig, after which the tests share the live hero and its WeaponSkillManager. Wield puts a
 * weapon in the hand and Play lets frames pass so that the change has settled before it is
 * checked. Skills are numbered two ways: GetSkill takes rows from 1, while TryUseSkill, EquipSkill
 * and the cooldown query take indices from 0, so row 3 is index 2.
 */
#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/skills/SkillContract.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"
#include "scenes/Game.h"
#include "scenes/actors/AttackSteps.h"
#include "scenes/actors/HeroRig.h"
#include "tests/game/hero/HeroFixture.h"

// The whole hero as every scene builds it: its skills bound to the weapon in hand, cast by the buttons and by AUTO.
namespace ostras::test {
namespace {

constexpr double RIG_FRAME = 1.0 / 60.0;

class RiggedHero : public testing::Test {
protected:
    // The order matters: the scene's builder fills `rig`, so the controller and the manager can be
    // fetched only once the scene is loaded and has run a few frames. A failed ASSERT here makes
    // gtest skip the test body but still call TearDown.
    void SetUp() override {
        Services::Install({.seed = 11});
        ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
        World::RegisterScene("Battle", [this] { rig = BuildHeroRig({0.0f, 0.0f, 0.0f}, 0.0f); });
        World::LoadScene("Battle");
        Play(0.1);
        hero = rig.controller.Get();
        skills = WeaponSkillManager::Instance.Get();
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(skills, nullptr);
        hero->stats.maxHP = hero->stats.currentHP = 1e6f;
    }
    void TearDown() override { Engine::Shutdown(); }

    // The 1e-9 absorbs rounding in the summed frame times: 0.1 s should be six frames, and a sum
    // that lands a hair below 0.1 must not buy a seventh.
    static void Play(double seconds) {
        for (double passed = 0; passed < seconds - 1e-9; passed += RIG_FRAME) Engine::Step(RIG_FRAME);
    }
    static void Wield(WeaponType type) {
        EquipmentManager::Instance->Equip(
            EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{}, WeaponAffinity::Godslayer, type));
        Play(0.05);
    }
    // An enemy with 1e9 HP outlasts long fights, so AUTO keeps a target for the whole run.
    Dummy& AddEnemy(Vec3 at) {
        Object& enemy = Object::Create("Enemy");
        enemy.tag = "Enemy";
        enemy.layer = Layers::Find("Enemy");
        enemy.SetPosition(at);
        enemy.Add<SphereCollider>().radius = 0.6f;
        Dummy& body = enemy.Add<Dummy>();
        body.maxHP = body.currentHP = 1e9f;
        return body;
    }

    HeroRig rig;
    PlayerController* hero = nullptr;
    WeaponSkillManager* skills = nullptr;
    log::Recording logged;
};

TEST_F(RiggedHero, EachWeaponBindsItsOwnSixSkillsAndTheStaffItsBlink) {
    // Weapon 0 is the sword, 1 the staff and 2 the scythe, each with rows 1 to 6.
    for (int weapon = 0; weapon < 3; ++weapon)
        for (int row = 1; row <= 6; ++row) {
            const WeaponSkill* skill = skills->GetSkill(weapon, row);
            ASSERT_NE(skill, nullptr) << "weapon " << weapon << " row " << row;
            EXPECT_EQ(skill->weaponIndex, weapon);
            EXPECT_EQ(skill->SkillIndex(), row - 1);
            EXPECT_EQ(skill->IsEnabled(), weapon == 0) << "the sword's while no weapon is held";
            if (weapon != 1) EXPECT_EQ(hero->SkillRef(weapon, row - 1)->Get(), skill) << "the hero holds the same";
        }
    ASSERT_TRUE(skills->riftBlink);
    EXPECT_FALSE(skills->riftBlink->IsEnabled());
    EXPECT_NE(skills->riftBlink.Get(), skills->GetSkill(1, 1)) << "the blink is no row";

    // The steps are content: the staff's and the scythe's go in with their weapons.
    const Result<WeaponAttackSteps> steps = WeaponAttackSteps::Shipped();
    ASSERT_TRUE(steps) << steps.error;
    EXPECT_FLOAT_EQ(hero->attackConfigs[2]->damageMultiplier, steps->sword[2].damageMultiplier);
    Wield(WeaponType::Scythe);
    EXPECT_EQ(hero->attackConfigs[2]->hitCount, steps->scythe[2].hitCount);
    Wield(WeaponType::Staff);
    EXPECT_TRUE(skills->GetSkill(1, 3)->IsEnabled());
    EXPECT_FALSE(skills->GetSkill(0, 3)->IsEnabled());
    EXPECT_FLOAT_EQ(hero->attackConfigs[2]->damageMultiplier, steps->staff[2].damageMultiplier);

    // The staff's dash is its blink, on the blink's own cooldown.
    ASSERT_TRUE(hero->TryDash());
    // Both cooldowns are read after one dash: the blink's must have started while the hero's own
    // stays at zero, which shows that the two are kept apart.
    EXPECT_GT(skills->StaffDashCooldownRemaining(), 0.0f);
    EXPECT_FLOAT_EQ(hero->DashCooldownRemaining(), 0.0f);
    EXPECT_EQ(logged.Count(log::Level::Error), 0);
}

TEST_F(RiggedHero, AutoCastsOnlyTheEquippedSkillsOfTheWeaponInHand) {
    SkillSystem* system = SkillSystem::Instance.Get();
    ASSERT_NE(system, nullptr);
    // Skill 0 comes off the first slot for skill 4; skill 5 was never on.
    ASSERT_TRUE(system->EquipSkill(0, 0, 4));
    AddEnemy({0.0f, 0.0f, 3.0f});
    hero->autoAttack = true;
    bool cast[6] = {};
    // 2400 frames are 40 s of play. `cast` latches each skill once its cooldown is seen running,
    // because that cooldown may be over again before the loop ends.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Engine::Step(RIG_FRAME);
        for (int id = 0; id < 6; ++id) cast[id] = cast[id] || hero->GetSkillCooldownRemaining(id) > 0.0f;
    }
    EXPECT_FALSE(cast[0]);
    EXPECT_FALSE(cast[5]);
    // The shortest-reaching ready skill goes first, so a long reach may wait its turn for ever.
    EXPECT_GE(std::count(std::begin(cast) + 1, std::begin(cast) + 5, true), 2);

    // The scythe keeps its own cooldowns; its unequipped skills stay cold.
    Wield(WeaponType::Scythe);
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Engine::Step(RIG_FRAME);
        // Rows 5 and 6 are checked in every frame, since a cooldown that ran and expired midway
        // would not show at the end.
        for (int row = 5; row <= 6; ++row) EXPECT_FLOAT_EQ(skills->GetSkill(2, row)->CooldownRemaining(), 0.0f);
    }
    int used = 0;
    for (int row = 1; row <= 4; ++row) used += skills->GetSkill(2, row)->CooldownRemaining() > 0.0f ? 1 : 0;
    EXPECT_GT(used, 0) << "the equipped ones fight";
}

TEST_F(RiggedHero, ChangingWeaponOrDyingMidCastFreesTheHeroAtOnce) {
    AddEnemy({0.0f, 0.0f, 2.0f});
    Play(0.1);
    // Index 2 is the sword's row 3, the skill asked about below.
    ASSERT_TRUE(hero->TryUseSkill(2));
    Play(0.1);
    ASSERT_TRUE(hero->IsUsingSkill());
    Wield(WeaponType::Staff);
    EXPECT_FALSE(hero->IsUsingSkill());
    EXPECT_FALSE(skills->GetSkill(0, 3)->IsCasting());

    ASSERT_TRUE(hero->TryUseSkill(0));
    ASSERT_TRUE(hero->IsUsingSkill());
    // The true damage of 1e9 far exceeds the 1e6 HP given in SetUp, so the blow kills. No frame is
    // stepped afterwards: the cast has to end within ReceiveDamage itself.
    hero->ReceiveDamage({.attack = 1e9f, .trueDamage = true});
    EXPECT_FALSE(hero->IsUsingSkill());
    EXPECT_FALSE(skills->GetSkill(1, 1)->IsCasting());
}

} // namespace
} // namespace ostras::test
