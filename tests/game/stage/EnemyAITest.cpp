/*
 * Plays enemies made in code against the fixture's hero and checks their scaling at Init, the
 * rewards of a kill, shields and mitigation, the turn of the attack rows and the melee blow. Kind
 * makes the data and Enemy spawns one already grown; the test of the growth calls Create and Init
 * itself. Time moves only when a test steps the engine, so state changes can be followed frame by
 * frame.
 */
#include "game/stage/EnemyAI.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/Time.h"
#include "tests/game/stage/EnemyFixture.h"

namespace ostras {
namespace {

using EnemyAITest = EnemyFixture;

TEST_F(EnemyAITest, ABossIsScaledEightAndSevenFoldAndStandsAtOnce) {
    auto kind = Kind(true);
    kind->maxHP = 100.0f;
    kind->attack = 10.0f;
    kind->defense = 4.0f;
    kind->armorPenetration = 10.0f;
    kind->defenseIgnorePercent = 1.7f;
    EnemyAI& boss = EnemyAI::Create(kind, ZERO, nullptr);
    // The multipliers are for HP, attack, defense, armour penetration and rewards, in that order.
    // The boss factors join the first two only: 100 × 2 × 8 = 1600 and 10 × 3 × 7 = 210, but 4 ×
    // 1.5 = 6 and 10 × 0.5 = 5. The ignored share of defense is not scaled but capped at 1.
    boss.Init(kind, {2.0f, 3.0f, 1.5f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(boss.maxHP, 1600.0f);
    EXPECT_FLOAT_EQ(boss.currentHP, 1600.0f);
    EXPECT_FLOAT_EQ(boss.attack, 210.0f);
    EXPECT_FLOAT_EQ(boss.defense, 6.0f);
    EXPECT_FLOAT_EQ(boss.armorPenetration, 5.0f);
    EXPECT_FLOAT_EQ(boss.defenseIgnorePercent, 1.0f);
    EXPECT_EQ(boss.CurrentState(), EnemyAI::State::Idle) << "a boss does not grow in";
    EXPECT_EQ(boss.Owner().localScale, ONE);
    EXPECT_EQ(boss.Owner().tag, "Enemy");

    // A common enemy grows out of the ground and takes no blow meanwhile.
    auto common = Kind();
    EnemyAI& goblin = EnemyAI::Create(common, {3.0f, 0.0f, 0.0f}, nullptr);
    goblin.Init(common, NEUTRAL_STAGE);
    EXPECT_EQ(goblin.CurrentState(), EnemyAI::State::Spawning);
    goblin.TakeDamage(50.0f, false, false);
    EXPECT_FLOAT_EQ(goblin.currentHP, 100.0f);
    // Longer than the growth takes; after it the scale has to be exactly 1.
    Play(0.55);
    EXPECT_NE(goblin.CurrentState(), EnemyAI::State::Spawning);
    EXPECT_EQ(goblin.Owner().localScale, ONE);
}

TEST_F(EnemyAITest, AKillPaysItsScaledRewardsRoundedHalfToEven) {
    struct Case {
        float reward;
        int64_t gold;
    };
    // 5 × 1.5 = 7.5 goes up to 8, but 5 × 2.5 = 12.5 goes down to 12, where rounding half up would
    // give 13.
    for (auto [reward, gold] : {Case{1.5f, 8}, {2.5f, 12}}) {
        auto kind = Kind();
        kind->baseGoldReward = 5;
        EnemyAI& enemy = Enemy(kind, ZERO, {1.0f, 1.0f, 1.0f, 1.0f, reward});
        EXPECT_EQ(enemy.goldReward, gold) << reward;
    }
    auto kind = Kind();
    kind->baseGoldReward = 5;
    kind->baseExpReward = 10;
    EnemyAI& enemy = Enemy(kind, ZERO, {1.0f, 1.0f, 1.0f, 1.0f, 2.5f});
    hero->stats.goldBonusPercent = 0.5f;
    const int64_t goldBefore = hero->stats.gold;
    enemy.TakeDamage(1000.0f, false, false);
    EXPECT_TRUE(enemy.IsDead());
    // The bonus applies to the rounded reward: 12 × 1.5 = 18, whereas the unrounded 12.5 would
    // give 18.75.
    EXPECT_EQ(hero->stats.gold - goldBefore, 18) << "12 × 1.5";

    auto bossKind = Kind(true);
    bossKind->baseGoldReward = 500;
    EnemyAI& boss = Enemy(bossKind);
    boss.TakeDamage(1.0e6f, false, false);
    EXPECT_TRUE(boss.IsDead());
    EXPECT_EQ(hero->stats.gold - goldBefore, 18) << "the server pays the boss";
}

TEST_F(EnemyAITest, TheShieldTakesABlowFirstAndAMitigationWindowKeepsTheStrongerFactor) {
    EnemyAI& enemy = Enemy(Kind());
    // Fills the current HP as well, which is why 70 past the shield leave 930.
    enemy.SetMaxHP(1000.0f);
    enemy.AddShield(30.0f);
    enemy.TakeDamage(100.0f, false, false);
    EXPECT_FLOAT_EQ(enemy.ShieldHP(), 0.0f);
    EXPECT_FLOAT_EQ(enemy.currentHP, 930.0f);
    enemy.AddShield(50.0f);
    enemy.AddShield(20.0f);
    EXPECT_FLOAT_EQ(enemy.ShieldHP(), 20.0f) << "a shield replaces the last";

    enemy.ApplyMitigationWindow(0.5f, 3.0f);
    Play(1.0);
    // The weaker call leaves the factor at 0.5 and moves the end from 3 s to 1 + 5 = 6 s. The
    // checks fall at 5.9 s and 6.1 s.
    enemy.ApplyMitigationWindow(0.2f, 5.0f);
    EXPECT_FLOAT_EQ(enemy.GetMitigationMultiplier(), 0.5f);
    Play(4.9);
    EXPECT_FLOAT_EQ(enemy.GetMitigationMultiplier(), 0.5f) << "lengthened to 6 s after the first";
    Play(0.2);
    EXPECT_FLOAT_EQ(enemy.GetMitigationMultiplier(), 1.0f);
    enemy.ApplyMitigationWindow(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(enemy.GetMitigationMultiplier(), 0.1f) << "at most 90 % off";
    // Without this the shield of 20 would swallow the hit, which the window cuts to 100 × 0.1 =
    // 10.
    enemy.RemoveShield();
    enemy.TakeDamage(100.0f, false, true);
    EXPECT_FLOAT_EQ(enemy.currentHP, 920.0f);
}

TEST_F(EnemyAITest, AttackRowsTakeTurnsAndTheLongestOneSetsWhenItStopsToAttack) {
    auto kind = Kind();
    kind->attackRange = 2.0f;
    kind->detectRange = 8.0f;
    // A range of 0 falls back to the kind's own 2 m.
    kind->prefab.bossAttacks = {BossAttackConfig{.triggerName = "Attack1", .attackRange = 0.0f},
                                BossAttackConfig{.triggerName = "", .attackRange = 6.0f}};
    EnemyAI& enemy = Enemy(kind);
    EXPECT_FLOAT_EQ(enemy.NextAttackRange(), 2.0f);
    EXPECT_FLOAT_EQ(enemy.MaxAttackRange(), 6.0f);

    // Beyond the first row's 2 m, but within the second row's 6 m and the detection range of 8 m.
    hero->Owner().SetPosition({0.0f, 0.0f, 5.5f});
    // Each change of state takes a frame of its own: first the chase, then the attack.
    Engine::Step(FRAME);
    EXPECT_EQ(enemy.CurrentState(), EnemyAI::State::Chase);
    Engine::Step(FRAME);
    EXPECT_EQ(enemy.CurrentState(), EnemyAI::State::Attack) << "within the longer row's reach";

    // Close in: the first row, then the second, whose blank trigger falls back to "Attack" with one warning.
    log::Recording log;
    hero->Owner().SetPosition({0.0f, 0.0f, 1.0f});
    Play(0.1);
    // The first row has been swung, so the next range is already the second row's.
    EXPECT_FLOAT_EQ(enemy.NextAttackRange(), 6.0f);
    Play(2.0);
    EXPECT_FLOAT_EQ(enemy.NextAttackRange(), 2.0f);
    EXPECT_EQ(log.Count("has an empty Trigger Name"), 1);
}

TEST_F(EnemyAITest, AMeleeBlowMissesAHeroBehindAndTheDeadHealNothing) {
    auto kind = Kind();
    kind->attack = 100.0f;
    kind->critChance = 0.0f;
    kind->attackRange = 2.0f;
    kind->lifeSteal = 0.5f;
    EnemyAI& enemy = Enemy(kind);
    enemy.SetMaxHP(1000.0f);
    // Far below the maximum, so that the life steal has room to heal.
    enemy.currentHP = 50.0f;

    // 1.5 m is within reach, so only the direction can make this blow miss.
    hero->Owner().SetPosition({0.0f, 0.0f, -1.5f});
    enemy.OnEnemyAttackHit();
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f) << "behind the enemy";
    // The reach is 2 × 1.2 = 2.4 m.
    hero->Owner().SetPosition({0.0f, 0.0f, 2.3f});
    enemy.OnEnemyAttackHit();
    EXPECT_GT(HeroLost(), 90.0f) << "in front, within 1.2 × its reach";
    EXPECT_NEAR(enemy.currentHP, 50.0f + 0.5f * HeroLost(), 1e-2f) << "its life steal healed it";

    enemy.TakeDamage(1000.0f, false, false);
    ASSERT_TRUE(enemy.IsDead());
    const float hp = enemy.currentHP;
    // Alive, it would gain 0.5 × 40 = 20 HP from this.
    enemy.OnDamageDealtToPlayer(40.0f);
    EXPECT_FLOAT_EQ(enemy.currentHP, hp) << "a shot that lands after its shooter died heals nobody";
    EXPECT_FLOAT_EQ(enemy.Heal(10.0f), 0.0f);
}

} // namespace
} // namespace ostras
