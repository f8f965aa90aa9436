/*
 * Exercises the behaviour a skill shares whatever its weapon: where its numbers come from, when a
 * cast is let through, and what a strike does to the enemies in its radius. A test adds a skill to
 * the hero's root object, steps the world, then calls the skill directly and reads the result from
 * the hero, the dummy enemies' recorded blows, the rage gauge or the pop-ups. Hero stats are set
 * before the call they should affect, since the expected numbers are worked out from them.
 */
#include "game/skills/SkillContract.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/RageSystem.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/skills/SkillSystem.h"
#include "tests/game/skills/SkillTestKit.h"

namespace ostras::test {
namespace {

// Adds a rage gauge to the hero scene. It sits on an object of its own, so a strike has to find it
// in the world rather than on the hero.
struct Skills : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        Object& services = Object::Create("Services");
        rage = &services.Add<RageSystem>();
        Step();
    }

    RageSystem* rage = nullptr;
};

// Counts the pop-ups by their text, so damage numbers in the same scene do not disturb the count.
int MissesShown() {
    int count = 0;
    for (const DamagePopup* popup : World::FindAll<DamagePopup>()) count += popup->Label()->Get() == "MISS" ? 1 : 0;
    return count;
}

TEST_F(Skills, TheLevelOfTheSkillsRowGivesTheMultiplierAndTheCooldownAndTheFieldsStandInWithoutIt) {
    TestSkill& skill = AddTestSkill(Root(), 1, 2);
    skill.damageMultiplier = 7.0f;
    skill.cooldown = 13.0f;
    EXPECT_FLOAT_EQ(skill.GetDamageMultiplier(), 7.0f) << "no skill system";
    EXPECT_FLOAT_EQ(skill.GetCooldown(), 13.0f);

    // The system arrives after the first reads, so the same skill is seen both with and without
    // one.
    auto& system = Object::Create("Skill system").Add<SkillSystem>();
    Step();
    SkillSlotData* row = system.GetSkill(1, 2);
    ASSERT_NE(row, nullptr);
    row->currentLevel = 3;
    EXPECT_FLOAT_EQ(skill.GetDamageMultiplier(), row->GetDamagePercent() / 100.0f);
    // Guards the check above: had the row itself worked out at 7.0, a skill still reading its
    // field would pass.
    EXPECT_NE(skill.GetDamageMultiplier(), 7.0f);
    EXPECT_FLOAT_EQ(skill.GetCooldown(), row->GetCooldown());

    // A row the catalogue lacks falls back to the fields.
    TestSkill& stray = AddTestSkill(Root(), 1, 9);
    stray.damageMultiplier = 2.5f;
    EXPECT_FLOAT_EQ(stray.GetDamageMultiplier(), 2.5f);
    TestSkill& alien = AddTestSkill(Root(), 5, 1);
    alien.cooldown = 4.0f;
    EXPECT_FLOAT_EQ(alien.GetCooldown(), 4.0f);
}

TEST_F(Skills, ACastIsRefusedWhileOneRunsAndWhileItsOwnCooldownDoesAndTheSwordHandsItsCooldownToTheHero) {
    TestSkill& scythe = AddTestSkill(Root(), 2, 3);
    scythe.cooldown = 6.0f;
    // A quarter off turns the scythe's 6 seconds into 6 × 0.75 = 4.5 and the sword's 8 into 6.
    hero->stats.skillCooldownReduction = 0.25f;
    Step();
    ASSERT_TRUE(scythe.Execute());
    EXPECT_TRUE(hero->IsUsingSkill());
    EXPECT_TRUE(animator->IsTriggerSet("Skill3"));
    EXPECT_FLOAT_EQ(scythe.CooldownRemaining(), 4.5f) << "less the hero's reduction";
    EXPECT_FALSE(scythe.Execute()) << "a cast runs";
    // The cooldown already stood at 4.5 while the cast ran, so ending the cast frees the hero but
    // leaves the timer going.
    scythe.EndSkill();
    EXPECT_FALSE(hero->IsUsingSkill());
    EXPECT_FALSE(scythe.IsReady());
    EXPECT_FALSE(scythe.Execute()) << "still cooling";
    // Just past the 4.5 seconds.
    Play(4.6);
    EXPECT_TRUE(scythe.IsReady());
    EXPECT_TRUE(scythe.Execute());

    TestSkill& sword = AddTestSkill(Root(), 0, 1);
    sword.cooldown = 8.0f;
    // The scythe's second cast is still running and would keep the hero busy, so it ends before
    // the sword is tried.
    scythe.EndSkill();
    Step();
    EXPECT_FLOAT_EQ(sword.ExecuteSword(), 6.0f) << "the sword keeps no timer of its own";
    EXPECT_FLOAT_EQ(sword.CooldownRemaining(), 0.0f);
    // Zero is the refusal here: a sword cast that starts returns the cooldown the caller has to
    // keep.
    EXPECT_FLOAT_EQ(sword.ExecuteSword(), 0.0f) << "a cast runs";
}

TEST_F(Skills, TheCastGuardEndsACastWhoseEndNeverComesAndFreesTheHero) {
    TestSkill& skill = AddTestSkill(Root(), 0, 1);
    skill.maxCastSeconds = 1.5f;
    Step();
    ASSERT_TRUE(skill.Execute());
    // The guard is 1.5 seconds: 1.4 falls just short of it, and the further 0.2 makes 1.6, just
    // beyond.
    Play(1.4);
    EXPECT_TRUE(skill.IsCasting());
    EXPECT_TRUE(hero->IsUsingSkill());
    Play(0.2);
    EXPECT_FALSE(skill.IsCasting()) << "ended by its own guard, before the hero's";
    // A deadline of zero means no cast is being timed.
    EXPECT_EQ(skill.CastDeadline(), 0.0);
    EXPECT_FALSE(hero->IsUsingSkill());
    EXPECT_TRUE(skill.Execute()) << "free to cast again";
}

TEST_F(Skills, AStrikeHitsEachEnemyInItsSphereOnceAndFeedsTheGaugeOnce) {
    TestSkill& skill = AddTestSkill(Root(), 0, 3);
    Step();
    Dummy& near = AddEnemy({0.0f, 0.0f, 2.0f});
    near.Owner().Add<SphereCollider>().radius = 0.3f; // a second collider on the same body
    Dummy& far = AddEnemy({0.0f, 0.0f, 9.0f});
    Step();
    // Belongs to the caller and holds the instance ids of the bodies already struck, which is how
    // one cast can strike several times without repeating a victim.
    HitSet struck;
    const StrikeReport report =
        skill.Hit({.centre = Root().Position(), .radius = 4.0f, .multiplier = 2.0f, .struck = &struck});
    EXPECT_EQ(report.damaged, 1);
    ASSERT_EQ(near.blows.size(), 1u) << "one body, one blow, whatever number of its colliders the query meets";
    EXPECT_TRUE(far.blows.empty());
    // Equality with a single award shows that neither the second collider nor the number of
    // queries adds to the gauge.
    EXPECT_EQ(rage->CurrentRage(), rage->ragePerSkill);
    EXPECT_TRUE(struck.contains(near.Owner().InstanceId()));

    // The set spans the cast: the same body is not struck again.
    skill.Hit({.centre = Root().Position(), .radius = 4.0f, .struck = &struck});
    EXPECT_EQ(near.blows.size(), 1u);
}

TEST_F(Skills, AMissGetsNoDamageNoEffectNoOptionHitNoLifeAndNoRage) {
    TestSkill& skill = AddTestSkill(Root(), 2, 2);
    Step();
    Dummy& dodger = AddEnemy({0.0f, 0.0f, 2.0f});
    // Certain evasion makes the miss independent of the random roll.
    dodger.evasionChance = 1.0f;
    hero->stats.lifeSteal = 0.5f;
    // At half health there is room to heal, so a silent health event means no life was stolen, not
    // that the cap swallowed it.
    hero->stats.currentHP = hero->stats.maxHP * 0.5f;
    int healthEvents = 0;
    hero->OnHealthChanged.Subscribe(&Root(), [&](float, float) { ++healthEvents; });
    int optionHits = 0;
    Step();
    const StrikeReport report = skill.Hit({.centre = Root().Position(),
                                           .radius = 4.0f,
                                           .hitEffect = "hit_sparks",
                                           .onDamaged = [&](const EnemyTarget&, float, bool) { ++optionHits; }});
    EXPECT_EQ(report.missed, 1);
    EXPECT_EQ(report.damaged, 0);
    EXPECT_TRUE(dodger.blows.empty());
    EXPECT_EQ(optionHits, 0);
    EXPECT_EQ(healthEvents, 0);
    EXPECT_EQ(rage->CurrentRage(), 0);
    EXPECT_EQ(MissesShown(), 1);
    EXPECT_EQ(World::Find("hit_sparks"), nullptr);

    // A staff strike misses in silence.
    skill.Hit({.centre = Root().Position(), .radius = 4.0f, .showMiss = false});
    // The count still includes the first strike's pop-up, so staying at 1 means the second added
    // none.
    EXPECT_EQ(MissesShown(), 1);
}

TEST_F(Skills, LifeStealIsCappedAtMaxHPRaisesNothingAtZeroAndNeverLiftsTheDead) {
    TestSkill& skill = AddTestSkill(Root(), 2, 1);
    Step();
    std::vector<float> raised;
    hero->OnHealthChanged.Subscribe(&Root(), [&](float current, float) { raised.push_back(current); });
    const float max = hero->stats.maxHP;

    // With just 10 points missing, a leech on 1000 damage overshoots, and the event must carry the
    // capped value rather than the raw sum.
    hero->stats.currentHP = max - 10.0f;
    hero->stats.lifeSteal = 0.0f;
    skill.Leech(1000.0f);
    EXPECT_TRUE(raised.empty()) << "no life steal, no event";

    hero->stats.lifeSteal = 0.5f;
    skill.Leech(1000.0f);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_FLOAT_EQ(hero->stats.currentHP, max);
    EXPECT_FLOAT_EQ(raised[0], max);

    hero->stats.currentHP = 0.0f;
    skill.Leech(1000.0f);
    EXPECT_EQ(hero->stats.currentHP, 0.0f) << "the blow that killed the hero counted first";
    // Still the one event from the capped heal: a dead hero raises none.
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(Skills, DivinePiercingBlendsARollAgainstNoArmourIntoEachBlow) {
    auto& gear = AddGear();
    auto& option = Root().Add<WeaponSpecialOption>();
    gear.Equip(EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{EquipTier::SSS, 4}, WeaponAffinity::Divine,
                                     WeaponType::Sword));
    option.RefreshFromEquipment();
    // The rest of the test means nothing unless this weapon really grants the option.
    ASSERT_EQ(option.ActiveType(), WeaponOptionType::DivinePiercing);
    TestSkill& skill = AddTestSkill(Root(), 0, 2);
    hero->stats.critDamage = 1.0f; // a crit would look like piercing
    Step();
    Dummy& armoured = AddEnemy({0.0f, 0.0f, 2.0f});
    // Armour this heavy pushes an ordinary blow down to its floor, a fifth of the bare roll, which
    // makes the unarmoured share stand out.
    armoured.defense = 100000.0f;
    Step();
    // Neither strike is given a struck set, so both land on the same enemy; the second, with
    // piercing off, is the yardstick.
    skill.Hit({.centre = Root().Position(), .radius = 4.0f});
    skill.Hit({.centre = Root().Position(), .radius = 4.0f, .divinePiercing = false});
    ASSERT_EQ(armoured.blows.size(), 2u);
    // 20 % of the blow meets no armour: 0.2 × 1 + 0.8 × 0.2 of the bare roll, against 0.2 of it.
    EXPECT_NEAR(armoured.blows[0].damage / armoured.blows[1].damage, 1.8f, 0.2f);
}

} // namespace
} // namespace ostras::test
