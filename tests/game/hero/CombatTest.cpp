/*
 * Pins down the numbers of combat from the hero's own stats up to blows on bodies in a scene. The
 * first tests need no services and work on a bare PlayerStats. Formulas installs seeded services
 * because the damage calculators roll dice, and Targets adds a hero and enemies so that target
 * look-up, executions and curses meet real objects. Most tests walk a table of cases whose
 * expected values follow from the round inputs. Rolled damage is compared with a tolerance of just
 * over five percent, since each roll varies a little. The last test is apart from the rest and
 * checks curve weights.
 */
#include <gtest/gtest.h>

#include "game/frame/TessrinMath.h"
#include "game/hero/HeroWeapon.h"
#include "game/hero/PlayerStats.h"
#include "game/hero/combat/CombatCalculator.h"
#include "game/hero/combat/EnemyTarget.h"
#include "game/hero/combat/OnHitAfflictions.h"
#include "game/items/EquipmentManager.h"
#include "rules/hero/HeroLevels.h"
#include "tests/game/hero/HeroFixture.h"

namespace ostras::test {
namespace {

TEST(PlayerStats, TheShieldTakesABlowFirstAndHPNeverGoesBelowZero) {
    struct Case {
        float shield, hp, blow, absorbed, lost, hpAfter, shieldAfter;
    };
    // For 150 against a shield of 100, the shield absorbs 100 and the remaining 50 come off the
    // health. In the third case 900 meets 300 health and hpLost is 300, not 900: the report gives
    // what was really taken. Naming Case in the first row fixes the list's type, so the others can
    // be bare braces.
    for (auto c : {Case{100, 500, 150, 100, 50, 450, 0},
                   {100, 500, 80, 80, 0, 500, 20},
                   {0, 300, 900, 0, 300, 0, 0},
                   {50, 300, 0, 0, 0, 300, 50}}) {
        PlayerStats stats;
        stats.currentHP = c.hp;
        stats.SetShield(c.shield);
        const DamageIntake intake = stats.TakeDamage(c.blow);
        EXPECT_FLOAT_EQ(intake.absorbedByShield, c.absorbed) << c.blow;
        EXPECT_FLOAT_EQ(intake.hpLost, c.lost) << c.blow;
        EXPECT_FLOAT_EQ(stats.currentHP, c.hpAfter) << c.blow;
        EXPECT_FLOAT_EQ(stats.ShieldHP(), c.shieldAfter) << c.blow;
    }
    PlayerStats stats;
    // Without a shield the fraction is 0 and not a division by zero. Afterwards SetShield's 200
    // serves as the full amount, so 100 left reads as a half.
    EXPECT_FLOAT_EQ(stats.ShieldFraction(), 0.0f);
    stats.currentHP = 100.0f;
    stats.SetShield(200.0f);
    stats.TakeDamage(100.0f);
    EXPECT_FLOAT_EQ(stats.ShieldFraction(), 0.5f);
    stats.hpRegenPercent = 0.5f;
    stats.currentHP = 0.0f;
    stats.RegenHP(1.0f);
    EXPECT_FLOAT_EQ(stats.currentHP, 0.0f) << "no regeneration for the dead";
}

TEST(PlayerStats, TheDefaultHeroRatesAndLevelsAsTuned) {
    PlayerStats stats;
    stats.Init();
    // These figures depend on the default stats and the rating formulas together, so changing
    // either one moves them. They are meant to be updated knowingly, along with the tuning.
    EXPECT_EQ(stats.CombatPower(), 3232);
    EXPECT_NEAR(stats.OffenseRating(), 131.79, 0.01);
    EXPECT_NEAR(stats.EffectiveHPRating(), 3169.81, 0.01);
    for (auto [level, exp] : {std::pair{1, 2929}, {2, 5390}, {10, 22219}, {100, 168546}})
        EXPECT_EQ(HeroLevels::ExpToNextLevel(level), exp) << level;
    EXPECT_GT(HeroLevels::ExpToNextLevel(100000), HeroLevels::ExpToNextLevel(99999)) << "no last level";
}

TEST(PlayerStats, TheOutgoingMultiplierFollowsTheWeaponInHandAndTheTargetsHealth) {
    PlayerStats stats;
    stats.divineDmgIncrease = 0.1f;
    stats.godslayerDmgIncrease = 0.2f;
    stats.divineSwordDmgIncrease = 0.01f;
    stats.godslayerSwordDmgIncrease = 0.02f;
    stats.godslayerScytheDmgIncrease = 0.04f;
    struct Case {
        std::optional<HeroWeapon> weapon;
        float multiplier;
    };
    // Bonuses for affinity and for weapon kind are added together: a divine sword gives 1 + 0.1 +
    // 0.01 = 1.11, where multiplying would give 1.111. A sword without affinity counts as a
    // godslayer's, 1 + 0.2 + 0.02. The divine scythe gets only the affinity part, as no bonus is
    // set for that pair, and with no weapon none of them applies.
    for (auto [weapon, multiplier] : {Case{HeroWeapon{WeaponType::Sword, WeaponAffinity::Divine}, 1.11f},
                                      {HeroWeapon{WeaponType::Sword, WeaponAffinity::None}, 1.22f},
                                      {HeroWeapon{WeaponType::Scythe, WeaponAffinity::Divine}, 1.1f},
                                      {HeroWeapon{WeaponType::Scythe, WeaponAffinity::Godslayer}, 1.24f},
                                      {std::nullopt, 1.0f}})
        EXPECT_FLOAT_EQ(stats.GetOutgoingMultiplier(DamageTag::MeleePhysic, 0, 1.0f, weapon, 0), multiplier)
            << (weapon ? static_cast<int>(weapon->type) : -1);

    PlayerStats executioner;
    executioner.executionerHighHPBonus = 0.5f;
    executioner.executionerLowHPBonus = 1.0f;
    executioner.ascensionPerStack = 0.1f;
    // Exactly half health still belongs to the high side, giving 1 + 0.5. Just below it the low
    // bonus takes over, and the three stacks multiply instead of adding: (1 + 1.0) x (1 + 3 x 0.1)
    // = 2.6, where a sum would give 2.3.
    EXPECT_FLOAT_EQ(executioner.GetOutgoingMultiplier(DamageTag::RangedMagic, 0, 0.5f, std::nullopt, 0), 1.5f);
    EXPECT_FLOAT_EQ(executioner.GetOutgoingMultiplier(DamageTag::RangedMagic, 0, 0.49f, std::nullopt, 3), 2.6f);
}

struct Formulas : testing::Test {
    // The fixed seed makes the rolls repeat from run to run, so the miss counts and damage spreads
    // below cannot fail by chance on one run and pass on the next.
    void SetUp() override { Services::Install({.seed = 3}); }
    void TearDown() override { Engine::Shutdown(); }
};

TEST_F(Formulas, ArmourHalvesAtTheConstantAndNeverTakesMoreThanFourFifths) {
    PlayerStats hero;
    // Crits and penetration are switched off so that only armour and the small damage spread are
    // left in the result.
    hero.critChance = 0.0f;
    hero.armorPenetration = 0.0f;
    hero.magicPenetration = 0.0f;
    struct Case {
        float defense, magicResist;
        DamageTag tag;
        float expected;
    };
    // The default hero hits for 120 bare. A defence of 1000 halves that, and 10000 would leave
    // about 11 but stops at a fifth, 24. A magic resistance of -1 means none of its own, so the
    // magic blow falls back on the defence; 0 or more is used as it stands. Physical blows ignore
    // magic resistance, as the fourth case shows.
    for (auto [defense, magicResist, tag, expected] : {Case{1000, 0, DamageTag::MeleePhysic, 60},
                                                       {10000, 0, DamageTag::MeleePhysic, 24},
                                                       {1000, -1, DamageTag::RangedMagic, 60},
                                                       {0, 1000, DamageTag::MeleePhysic, 120},
                                                       {0, 1000, DamageTag::MeleeMagic, 60}}) {
        const DamageResult hit = CombatCalculator::CalcPlayerToEnemy(hero, defense, 0, 0, magicResist, tag);
        EXPECT_FALSE(hit.isMiss);
        EXPECT_NEAR(hit.finalDamage, expected, expected * 0.0501f) << defense << " " << magicResist;
    }
    // However weak the attack, a blow that lands deals at least 1.
    hero.attack = 0.1f;
    EXPECT_FLOAT_EQ(CombatCalculator::CalcPlayerToEnemy(hero, 0, 0, 0, 0, DamageTag::MeleePhysic).finalDamage, 1.0f);

    hero.attack = 100.0f;
    // The chance to hit is accuracy minus evasion: 1.0 - 0.3 misses about 300 times in 1000, and
    // the margin of 50 is more than three standard deviations. With 0.3 against 0.3 nothing is
    // left and each blow misses; a product of the two would still let some through. Against zero
    // evasion no blow misses, even with zero accuracy.
    hero.accuracy = 1.0f;
    int missed = 0;
    for (int i = 0; i < 1000; ++i) missed += CombatCalculator::CalcPlayerToEnemy(hero, 0, 0.3f, 0, 0, {}).isMiss;
    EXPECT_NEAR(missed, 300, 50);
    hero.accuracy = 0.3f;
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(CombatCalculator::CalcPlayerToEnemy(hero, 0, 0.3f, 0, 0, {}).isMiss);
    hero.accuracy = 0.0f;
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(CombatCalculator::CalcPlayerToEnemy(hero, 0, 0, 0, 0, {}).isMiss);
}

TEST_F(Formulas, AnEnemysBlowMeetsTheHerosArmourCritAndReductions) {
    PlayerStats hero;
    // A defence of 1000 halves the physical blow, 100 to 50, and the capped reductions leave a
    // fifth of that, 10. The share of defence ignored is kept between 0 and 1, so 1.5 acts as 1
    // and -1 as 0. The ranged magic blow meets neither the defence nor the melee and physical
    // reductions, so it stays close to its full 100.
    hero.defense = 1000.0f;
    struct Case {
        EnemyHit hit;
        float expected;
    };
    hero.critDamageReduction = 0.5f;
    hero.meleeDmgTakenReduction = 0.5f;
    hero.physicDmgTakenReduction = 0.5f;
    for (auto [hit, expected] : {
             Case{{.attack = 100.0f}, 10.0f},                        // half by armour, the tag sum 1.0 capped at 0.8
             {{.attack = 100.0f, .defIgnorePercent = 1.5f}, 20.0f},  // no defence left
             {{.attack = 100.0f, .defIgnorePercent = -1.0f}, 10.0f}, // ignores nothing
             {{.attack = 100.0f, .critChance = 1.0f, .critDamage = 1.2f}, 10.0f}, // a crit multiplies by at least 1
             {{.attack = 100.0f, .tag = DamageTag::RangedMagic}, 100.0f * 0.94339f},
         }) {
        const DamageResult roll = CombatCalculator::CalcEnemyToPlayer(hit, hero);
        EXPECT_NEAR(roll.finalDamage, expected, expected * 0.0501f);
        EXPECT_FLOAT_EQ(roll.lifeStealHeal, 0.0f);
    }
    EXPECT_FLOAT_EQ(CombatCalculator::CalcEnemyToPlayer({.attack = 0.5f}, hero).finalDamage, 1.0f);
}

TEST_F(Formulas, AnEnemysResistancesFloorAtOneTwentiethAndIdleOnesCostNothing) {
    EXPECT_FLOAT_EQ(EnemyDamageResistance{}.GetMultiplier(), 1.0f);
    // The outer brackets are needed because the preprocessor does not treat braces as grouping: a
    // comma between two initialisers would split the macro's argument.
    EXPECT_FLOAT_EQ((EnemyDamageResistance{.allReduction = 0.99f}.GetMultiplier()), 0.05f);
    EXPECT_FLOAT_EQ((EnemyDamageResistance{.physicReduction = 0.5f, .allReduction = 0.2f}.GetMultiplier()), 0.8f)
        << "with no weapon in hand only the overall reduction counts";
    EXPECT_FLOAT_EQ((EnemyDamageResistance{.physicReduction = -2.0f}.GetMultiplier()), 1.0f);
}

TEST_F(Formulas, EnemiesResistTheWornWeaponByItsKindAndAffinity) {
    // The reductions differ so that the result shows which of them were used. A godslayer staff
    // meets magic 0.5 and godslayer 0.5, which multiply to 0.25; the physical 0.9 must stay out of
    // it.
    const EnemyDamageResistance resists{.physicReduction = 0.9f, .magicReduction = 0.5f, .godslayerReduction = 0.5f};
    EXPECT_FLOAT_EQ(resists.GetMultiplier(), 1.0f) << "bare-handed, only the overall reduction counts";
    // The look-up is kept for a frame; a new run counts its frames from the start again.
    Engine::Shutdown();
    EquipmentManager& equipment = Object::Create("Items").Add<EquipmentManager>();
    // The save marks the weapon slot as filled and gives its kind, but leaves the affinity unset,
    // as an old save would. Each array is indexed by slot, so the same index has to be used for
    // both fields.
    EquipmentSaveData worn;
    const auto weapon = static_cast<size_t>(EquipSlot::Weapon);
    worn.hasItem[weapon] = true;
    worn.weaponType[weapon] = WeaponType::Staff;
    equipment.FromSaveData(worn);
    ASSERT_EQ(HeroWeapon::Equipped(), (HeroWeapon{WeaponType::Staff, WeaponAffinity::Godslayer}))
        << "an old piece without an affinity is a godslayer's";
    EXPECT_FLOAT_EQ(resists.GetMultiplier(), 0.25f);
}

struct Targets : HeroFixture {};

TEST_F(Targets, AColliderOnALimbFindsItsBodyAndEachKindSnapshotsItsOwnWay) {
    Dummy& body = AddEnemy({0.0f, 0.0f, 2.0f}, 200.0f);
    body.defense = 40.0f;
    body.evasionChance = 0.2f;
    // The collider sits on a child object without a body of its own, so the look-up has to climb
    // to the parent. There it finds two bodies, the plain one and a dungeon one added later, and
    // must settle on the first.
    Object& arm = Object::Create("Arm", &body.Owner());
    Collider& limb = arm.Add<SphereCollider>();
    Dummy& dungeon = body.Owner().Add<Dummy>();
    dungeon.kind = EnemyBodyKind::Dungeon;

    EnemyTarget target = EnemyTarget::FromCollider(limb);
    ASSERT_TRUE(target.isValid);
    EXPECT_EQ(target.AI(), Ref<EnemyBody>(&body)) << "the main-map enemy wins";
    EXPECT_FLOAT_EQ(target.defense, 40.0f);
    EXPECT_FLOAT_EQ(target.evasion, 0.2f);
    EXPECT_EQ(target.InstanceId(), body.Owner().InstanceId());
    target.TakeDamage(50.0f, true, false);
    ASSERT_EQ(body.blows.size(), 1u);

    Dummy& ghost = AddEnemy({0.0f, 0.0f, 4.0f}, 100.0f);
    // An arena body reports no defence in its snapshot although it has 500.
    ghost.kind = EnemyBodyKind::Arena;
    ghost.defense = 500.0f;
    ghost.immortalBlade = true;
    const EnemyTarget opponent = EnemyTarget::FromScenode(&ghost.Owner());
    EXPECT_FLOAT_EQ(opponent.defense, 0.0f);
    // Starts at -1 so that a written 0 can be told from an untouched variable. The first execution
    // uses up the last stand and reaps nothing; the second kills and reports the 100 health that
    // were left. Callers may therefore read the amount after a failed try as well.
    float reaped = -1.0f;
    EXPECT_FALSE(opponent.TryExecuteKill(reaped)) << "it spends its last stand";
    EXPECT_FLOAT_EQ(reaped, 0.0f);
    EXPECT_TRUE(opponent.TryExecuteKill(reaped));
    EXPECT_FLOAT_EQ(reaped, 100.0f);
    EXPECT_TRUE(ghost.blows.back().silent);

    Dummy& boss = AddEnemy({0.0f, 0.0f, 6.0f});
    boss.kind = EnemyBodyKind::Dungeon;
    boss.executable = false;
    EXPECT_FALSE(EnemyTarget::FromScenode(&boss.Owner()).TryExecuteKill(reaped));

    Destroy(body.Owner());
    // The snapshot outlives the body it was taken from. After the frame that follows the
    // destruction, a blow through it must do nothing instead of reaching a dead object.
    Step();
    target.TakeDamage(50.0f, false, false); // the body is gone: nothing happens
    EXPECT_FALSE(EnemyTarget::FromScenode(nullptr).isValid);

    struct Case {
        float current, max, fraction;
    };
    // A maximum of 0 counts as full health, which also avoids dividing by it, and the result is
    // held between 0 and 1 when the current health lies outside the range.
    for (auto [current, max, fraction] : {Case{5, 0, 1}, {150, 100, 1}, {-5, 100, 0}, {25, 100, 0.25f}}) {
        EnemyTarget snapshot;
        snapshot.currentHP = current;
        snapshot.maxHP = max;
        EXPECT_FLOAT_EQ(snapshot.HPFraction(), fraction);
    }
}

/// A body that takes only half of every blow, as a resistance or a shield would.
class Warded : public Dummy {
public:
    void TakeDamage(float damage, bool isCrit, bool silent) override {
        // Halved before it reaches the base class, so a blow as large as the whole health leaves
        // half of it: an execution for 300 takes 150.
        Dummy::TakeDamage(damage * 0.5f, isCrit, silent);
    }
};

TEST_F(Targets, AnExecutionThatLeavesTheBodyStandingKeepsItsBlowButIsNoKill) {
    Dummy& plain = AddEnemy({0.0f, 0.0f, 2.0f}, 300.0f);
    float reaped = -1.0f;
    EXPECT_TRUE(EnemyTarget::FromScenode(&plain.Owner()).TryExecuteKill(reaped));
    EXPECT_FLOAT_EQ(reaped, 300.0f);
    EXPECT_TRUE(plain.IsDead());

    // Put together by hand because AddEnemy makes a plain Dummy. The layer and collider make it an
    // enemy like the others, and the health is set to match the plain one's 300.
    Object& enemy = Object::Create("Warded");
    enemy.layer = Layers::Find("Enemy");
    enemy.Add<SphereCollider>().radius = 0.6f;
    Warded& warded = enemy.Add<Warded>();
    warded.maxHP = warded.currentHP = 300.0f;
    // `reaped` still holds 300 from the first kill, so the check for 0 proves that a failed
    // execution clears it. Success is judged by whether the body is dead afterwards, not by the
    // size of the blow.
    EXPECT_FALSE(EnemyTarget::FromScenode(&enemy).TryExecuteKill(reaped)) << "it still stands";
    EXPECT_FLOAT_EQ(reaped, 0.0f) << "nothing was reaped, so nothing heals";
    ASSERT_EQ(warded.blows.size(), 1u) << "the blow itself stands";
    EXPECT_FLOAT_EQ(warded.currentHP, 150.0f);
}

TEST_F(Targets, ACurseDetonatesAtItsLastStackThroughTheHerosDefences) {
    // Plenty of health and no defence, so the detonation is seen in full. The chance of 1 takes
    // the luck out of stacking, and a crit damage of 1 means that a crit would change nothing.
    hero->stats.currentHP = hero->stats.maxHP = 10000.0f;
    hero->stats.defense = 0.0f;
    const OnHitCurse curse{.chance = 1.0f, .maxStacks = 5};
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(TryCurseHero(curse, {.attack = 100.0f, .critDamage = 1.0f}));
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 10000.0f);
    // The fifth stack sets it off for one and a half times the attack, 150 from 100, and clears
    // the stacks. The four before it did no damage at all. With a maximum of 0 the very first hit
    // detonates.
    EXPECT_TRUE(TryCurseHero(curse, {.attack = 100.0f, .critDamage = 1.0f}));
    EXPECT_NEAR(hero->stats.currentHP, 10000.0f - 150.0f, 150.0f * 0.051f);
    EXPECT_FALSE(hero->IsCursed());
    const OnHitCurse every{.chance = 1.0f, .maxStacks = 0};
    EXPECT_TRUE(TryCurseHero(every, {.attack = 100.0f, .critDamage = 1.0f}));
    const OnHitCurse off{};
    EXPECT_FALSE(off.Enabled());
    EXPECT_FALSE(TryCurseHero(off, {.attack = 100.0f, .critDamage = 1.0f}));
}

TEST(TessrinMath, RowsAreTheRoundedWeightsAndACurveThroughALineStaysOnIt) {
    using W = TessrinMath::Weights;
    // Compared exactly, because the tables hold rounded constants and not computed values; working
    // them out afresh would differ in the last digits. Row j of a table for n parts belongs to the
    // fraction (j + 1) / n, so CR_Sixths[1] is one third, like CR_Thirds[0] but with five
    // decimals. CR_Eighths[5] stands for 6/8 and mirrors the weights of 2/8.
    EXPECT_EQ(TessrinMath::CR_Half, (W{-0.0625f, 0.5625f, 0.5625f, -0.0625f}));
    EXPECT_EQ(TessrinMath::CR_Thirds[0], (W{-0.0741f, 0.7778f, 0.3333f, -0.037f}));
    EXPECT_EQ(TessrinMath::CR_Fourths[0], (W{-0.0703f, 0.8672f, 0.2266f, -0.0234f}));
    EXPECT_EQ(TessrinMath::CR_Fifths[1], (W{-0.072f, 0.696f, 0.424f, -0.048f}));
    EXPECT_EQ(TessrinMath::CR_Sixths[1], (W{-0.07407f, 0.77778f, 0.33333f, -0.03704f}));
    EXPECT_EQ(TessrinMath::CR_Sevenths[0], (W{-0.05248f, 0.95335f, 0.10787f, -0.00875f}));
    EXPECT_EQ(TessrinMath::CR_Tenths[0], (W{-0.0405f, 0.9765f, 0.0685f, -0.0045f}));
    EXPECT_EQ(TessrinMath::CR_Eighths[5], (W{-0.02344f, 0.22656f, 0.86719f, -0.07031f})) << "row n − k reversed";

    Vec3 half;
    // The curve runs between the second and third points, the outer two only shaping it. On evenly
    // spaced points of a line, the half is therefore 1.5 and the fifths are 1.2, 1.4, 1.6 and 1.8.
    TessrinMath::PointOnCurveHalf({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, half);
    EXPECT_NEAR(half.x, 1.5f, 1e-4f);
    std::array<Vec3, 4> fifths;
    TessrinMath::PointOnCurveFifths({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, fifths);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(fifths[j].x, 1.2f + 0.2f * j, 1e-4f);
    // With four equal points the result is that point times the sum of the weights, so this checks
    // that each row adds up to 1. The length of q is just under 8, hence a tolerance of 8 times
    // the 0.0002 allowed for rounding. A division into n parts yields n - 1 points, at most 9,
    // which is the size of the array.
    for (int n = 2; n <= 10; ++n) {
        std::array<Vec3, 9> out;
        const Vec3 q{3.0f, -2.0f, 7.0f};
        TessrinMath::PointOnCurve(n, q, q, q, q, out);
        for (int j = 0; j < n - 1; ++j) EXPECT_NEAR(Distance(out[j], q), 0.0f, 0.0002f * 8) << n << " " << j;
    }
}

} // namespace
} // namespace ostras::test
