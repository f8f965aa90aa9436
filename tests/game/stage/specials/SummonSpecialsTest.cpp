/*
 * Checks the two boss specials that call helpers: enemies drawn from a pool, and guardian spirits
 * that lower the damage a dungeon boss takes. A test first installs a small enemy library, then
 * builds a boss from attack records and forces a cast, and reads the result from the boss system's
 * lists and from a scan of the world. The lists show what the boss keeps, while the scans also
 * catch helpers left behind after the boss is gone. The libraries must be in place before the
 * cast, since the records name their enemies by string. The last tests take the bleed tick lookup
 * and the spirit's own shot timer on their own.
 */
#include <limits>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/World.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "game/stage/EnemyProjectile.h"
#include "game/stage/StageLibrary.h"
#include "game/stage/specials/GuardianSpirit.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

class SummonSpecialsTest : public SpecialFixture {
protected:
    /// A main-map kind "imp" that the summon pool can name.
    void UseImps() {
        // The rewards are above zero on purpose: a summoned imp that shows 0 experience and 0 gold
        // then proves that the summoning took them away. The attack of 40 serves as the mark that
        // the imp came from this kind.
        StageLibrary library;
        auto imp = Kind();
        imp->enemyName = "Imp";
        imp->attack = 40.0f;
        imp->baseExpReward = 10;
        imp->baseGoldReward = 5;
        library.enemies.emplace("imp", imp);
        StageLibrary::Use(std::move(library));
    }

    /// A dungeon body "spirit" that shoots and stands where it is put.
    static void UseSpirits() {
        // Standing still matters to the ring test, which measures the spirits' distance from the
        // boss after the cast has played out.
        DungeonEnemyPrefab spirit;
        spirit.enemyName = "Spirit";
        spirit.figure = "goblin";
        spirit.attackRange = 6.0f;
        spirit.damageTag = DamageTag::RangedMagic;
        spirit.projectilePrefab = "arrow_bolt";
        spirit.isStationary = true;
        DungeonEnemyLibrary library;
        library.bodies.emplace("spirit", std::make_shared<const DungeonEnemyPrefab>(spirit));
        DungeonEnemyLibrary::Use(std::move(library));
    }

    static BossSpecialAttackConfig Spirits(int count = 3) {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::SpiritSummon);
        cfg.spiritPrefab = "spirit";
        cfg.spiritCount = count;
        return cfg;
    }

    /// The bodies of the spirits the boss keeps.
    std::vector<DungeonEnemyBase*> SpiritBodies() {
        // Kept references can be empty once a spirit's object is gone, so these are skipped, as
        // are objects without a body.
        std::vector<DungeonEnemyBase*> bodies;
        for (const Ref<Object>& spirit : Inside().Spirits())
            if (spirit)
                if (DungeonEnemyBase* body = spirit->Get<DungeonEnemyBase>()) bodies.push_back(body);
        return bodies;
    }

    // Goes through TakeDamage and not through Destroy, so the death itself runs, and with it
    // whatever the boss does when a spirit dies.
    static void Kill(DungeonEnemyBase& body) { body.TakeDamage(1e9f, false, true); }

    // An object marked for removal can still turn up in the scan, so doomed ones are not counted.
    // This lets a test check right after a kill, without playing a frame first.
    static int LiveSpirits() {
        int live = 0;
        for (const GuardianSpirit* spirit : World::FindAll<GuardianSpirit>())
            live += spirit->Owner().IsDoomed() ? 0 : 1;
        return live;
    }

    static BossSpecialAttackConfig Summon(std::vector<std::string> pool, int count) {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::Summon);
        cfg.summonPool = std::move(pool);
        cfg.summonCount = count;
        return cfg;
    }

    /// The living main-map enemies in the scene, the boss aside.
    static int LiveEnemies(const EnemyAI* boss) {
        int live = 0;
        for (const EnemyAI* enemy : World::FindAll<EnemyAI>())
            live += enemy != boss && !enemy->IsDead() && !enemy->Owner().IsDoomed() ? 1 : 0;
        return live;
    }
};

TEST_F(SummonSpecialsTest, SummonCallsUnpaidEnemiesOfThePoolAroundTheBoss) {
    UseImps();
    StageBoss({Summon({"imp"}, 2)});
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Summon));
    // A wait of 0.3 s follows each enemy made.
    Play(0.45);
    EXPECT_TRUE(specials->IsCasting());
    ASSERT_TRUE(CastEnds(1.0));

    ASSERT_EQ(Inside().Summoned().size(), 2u);
    for (const Ref<Object>& summoned : Inside().Summoned()) {
        ASSERT_TRUE(summoned);
        const EnemyAI* imp = summoned->Get<EnemyAI>();
        ASSERT_NE(imp, nullptr);
        EXPECT_FALSE(imp->IsDead());
        EXPECT_FLOAT_EQ(imp->attack, 40.0f);
        EXPECT_EQ(imp->expReward, 0);
        EXPECT_EQ(imp->goldReward, 0);
        // The scatter is inside the summon radius, flat on the ground.
        EXPECT_LE(Length(Flat(summoned->Position())), 4.0f + 1e-3f);
    }
}

TEST_F(SummonSpecialsTest, EmptyOrUnknownDrawsCallNothingAndCostNoWait) {
    UseImps();
    // The first pool yields only names that make no enemy, the second has nothing to draw. Five
    // waits of 0.3 s would take 1.5 s, so an end within two frames shows that a failed draw skips
    // its wait.
    for (const std::vector<std::string>& pool : {std::vector<std::string>{"", "nobody"}, std::vector<std::string>{}}) {
        StageBoss({Summon(pool, 5)});
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Summon));
        EXPECT_TRUE(CastEnds(2 * FRAME)) << pool.size();
        EXPECT_TRUE(Inside().Summoned().empty()) << pool.size();
    }
}

TEST_F(SummonSpecialsTest, KillingTheBossMidCastLeavesNoSummonOnceItIsGone) {
    UseImps();
    StageBoss({Summon({"imp"}, 6)});
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Summon));
    // Two of the six imps are out by now, at 0 s and 0.3 s, and the third is due at 0.6 s.
    Play(0.4);
    // Kept as a plain pointer because it is still needed after the boss's object is gone; from
    // then on it is only compared, never followed.
    const EnemyAI* boss = stageBoss.Get();
    ASSERT_EQ(LiveEnemies(boss), 2);
    // A main-map boss takes its summons with it as it dies.
    stageBoss->TakeDamage(1e9f, false, true);
    ASSERT_TRUE(stageBoss->IsDead());
    EXPECT_EQ(LiveEnemies(boss), 0);
    // The rest of the cast calls no more, before or after the boss's object goes.
    Play(2.5);
    EXPECT_FALSE(specials);
    EXPECT_EQ(LiveEnemies(boss), 0);
}

// The counterpart to the main-map case: here the two imps outlive the boss's death and vanish only
// with its object, so the count is taken once at death and once after the object is gone.
TEST_F(SummonSpecialsTest, ADungeonBossLeavesItsSummonsInTheFightUntilItsObjectGoes) {
    UseImps();
    DungeonBoss({Summon({"imp"}, 6)});
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Summon));
    Play(0.4);
    ASSERT_EQ(LiveEnemies(nullptr), 2);
    dungeonBoss->TakeDamage(1e9f, false, true);
    ASSERT_TRUE(dungeonBoss->IsDead());
    EXPECT_EQ(LiveEnemies(nullptr), 2);
    Play(2.5);
    EXPECT_FALSE(specials);
    EXPECT_EQ(LiveEnemies(nullptr), 0);
}

// The record names a spirit, yet on a main-map boss the cast must end within a frame and keep
// nothing.
TEST_F(SummonSpecialsTest, SpiritsNeedADungeonBody) {
    BossSpecialAttackConfig spirits = Record(SpecialAttackType::SpiritSummon);
    spirits.spiritPrefab = "guardian_spirit";
    StageBoss({spirits});
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SpiritSummon));
    EXPECT_TRUE(CastEnds(FRAME));
    EXPECT_TRUE(Inside().Spirits().empty());
}

TEST_F(SummonSpecialsTest, SpiritsTakeTheirShareOfTheBossAndGuardItWhileTheyLive) {
    UseSpirits();
    DungeonBoss({Spirits()}, 500.0f, 10000.0f);
    dungeonBoss->defense = 50.0f;
    dungeonBoss->magicResist = 30.0f;
    dungeonBoss->critChance = 0.2f;
    dungeonBoss->critDamage = 2.0f;
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SpiritSummon));
    // A tenth of a second after each spirit.
    Play(0.15);
    EXPECT_TRUE(specials->IsCasting());
    ASSERT_TRUE(CastEnds(1.0));

    std::vector<DungeonEnemyBase*> spirits = SpiritBodies();
    ASSERT_EQ(spirits.size(), 3u);
    for (const DungeonEnemyBase* spirit : spirits) {
        // Out of the boss's 10000 HP and 500 attack a spirit gets a tenth, 1000, and three tenths,
        // 150. Defence, magic resistance and both crit values are passed on whole.
        EXPECT_FLOAT_EQ(spirit->maxHP, 1000.0f);
        EXPECT_FLOAT_EQ(spirit->currentHP, 1000.0f);
        EXPECT_FLOAT_EQ(spirit->attack, 150.0f);
        EXPECT_FLOAT_EQ(spirit->defense, 50.0f);
        EXPECT_FLOAT_EQ(spirit->magicResist, 30.0f);
        EXPECT_FLOAT_EQ(spirit->critChance, 0.2f);
        EXPECT_FLOAT_EQ(spirit->critDamage, 2.0f);
        EXPECT_FALSE(spirit->IsBoss());
        EXPECT_NE(spirit->Owner().Get<GuardianSpirit>(), nullptr);
        EXPECT_NEAR(Length(Flat(spirit->Owner().Position())), 8.0f, 1e-3f);
    }
    // The guard steps down as spirits die, and a new cast fills the ring up to the cap again.
    EXPECT_FLOAT_EQ(dungeonBoss->IncomingDamageMultiplier(), 0.4f);
    // No frame is played between the two kills, so the pointers collected above still point at
    // living objects.
    Kill(*spirits[0]);
    EXPECT_FLOAT_EQ(dungeonBoss->IncomingDamageMultiplier(), 0.6f);
    Kill(*spirits[1]);
    EXPECT_FLOAT_EQ(dungeonBoss->IncomingDamageMultiplier(), 0.8f);
    // One spirit is left and the cast asks for three, but only two places are free under the cap,
    // so the ring ends at three and not at four.
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SpiritSummon));
    ASSERT_TRUE(CastEnds(1.0));
    EXPECT_EQ(SpiritBodies().size(), 3u);
    EXPECT_FLOAT_EQ(dungeonBoss->IncomingDamageMultiplier(), 0.4f);
    // The loop runs over a copy of the list, so a death that changes what the boss keeps does not
    // disturb it.
    for (DungeonEnemyBase* spirit : SpiritBodies()) Kill(*spirit);
    EXPECT_FLOAT_EQ(dungeonBoss->IncomingDamageMultiplier(), 1.0f);
}

TEST_F(SummonSpecialsTest, SpiritCountsAndCapsBoundTheRingAndTheGuard) {
    struct Case {
        int count, maxAlive;
        float each, cap;
        size_t spirits;
        float multiplier;
    };
    UseSpirits();
    // A cap of 0 or -4 still allows one spirit, which gives 1 - 0.2 = 0.8. Two spirits at 0.3
    // reach the guard's cap of 0.6 exactly and give 0.4.
    for (auto [count, maxAlive, each, cap, spirits, multiplier] : {
             Case{3, 0, 0.2f, 0.6f, 1, 0.8f},
             {3, -4, 0.2f, 0.6f, 1, 0.8f},
             {2, 3, 0.3f, 0.6f, 2, 0.4f},
             // None called: the guard is left as it was.
             {0, 3, 0.2f, 0.6f, 0, 0.7f},
             {-2, 3, 0.2f, 0.6f, 0, 0.7f},
         }) {
        BossSpecialAttackConfig cfg = Spirits(count);
        cfg.spiritMaxAlive = maxAlive;
        cfg.spiritDamageReductionEach = each;
        cfg.spiritDamageReductionCap = cap;
        DungeonBoss({cfg});
        // A starting value that no counted guard in the table produces, so finding 0.7 again
        // proves that a cast without spirits did not write the multiplier at all.
        dungeonBoss->SetIncomingDamageMultiplier(0.7f);
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SpiritSummon));
        ASSERT_TRUE(CastEnds(1.0));
        EXPECT_EQ(SpiritBodies().size(), spirits) << count << " of " << maxAlive;
        EXPECT_FLOAT_EQ(dungeonBoss->IncomingDamageMultiplier(), multiplier) << count << " of " << maxAlive;
    }
}

TEST_F(SummonSpecialsTest, ABadSpiritTemplateIsReportedAndCallsNothing) {
    struct Case {
        const char* prefab;
        const char* says;
    };
    UseSpirits();
    for (auto [prefab, says] : {Case{"", "SpiritSummon has no Spirit Prefab."},
                                {"nobody", "Spirit Prefab has no DungeonEnemyBase. It cannot take damage"}}) {
        BossSpecialAttackConfig cfg = Spirits();
        cfg.spiritPrefab = prefab;
        DungeonBoss({cfg});
        // Recording begins after the boss is built and ends with the loop's turn, so the message
        // found belongs to this case's cast.
        log::Recording log;
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SpiritSummon));
        ASSERT_TRUE(CastEnds(1.0));
        EXPECT_TRUE(log.Contains(says)) << prefab;
        EXPECT_TRUE(Inside().Spirits().empty()) << prefab;
        EXPECT_FLOAT_EQ(dungeonBoss->IncomingDamageMultiplier(), 1.0f) << prefab;
    }
}

TEST_F(SummonSpecialsTest, SpiritsGoWithTheBossAndTheirRemovalLiftsTheGuard) {
    UseSpirits();
    DungeonBoss({Spirits()});
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SpiritSummon));
    ASSERT_TRUE(CastEnds(1.0));
    ASSERT_EQ(LiveSpirits(), 3);
    // Removed, no spirit dies; the guard is lifted all the same.
    specials->DestroySpirits();
    EXPECT_FLOAT_EQ(dungeonBoss->IncomingDamageMultiplier(), 1.0f);
    Play(FRAME);
    EXPECT_EQ(LiveSpirits(), 0);

    // Killed in the middle of a cast, the boss leaves no spirit behind.
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SpiritSummon));
    // Only the first spirit is out at 0.05 s; the second is due at 0.1 s. The second played out
    // after the kill would bring the other two if the cast went on.
    Play(0.05);
    ASSERT_EQ(LiveSpirits(), 1);
    Kill(*dungeonBoss);
    EXPECT_EQ(LiveSpirits(), 0);
    Play(1.0);
    EXPECT_FALSE(specials);
    EXPECT_EQ(LiveSpirits(), 0);
}

TEST_F(SummonSpecialsTest, ASpiritShootsOnlyWithTheHeroInRangeAndSpendsItsShotEitherWay) {
    UseSpirits();
    DungeonEnemyBase* body = DungeonEnemyBase::Create("spirit", ZERO, NO_ROTATION, nullptr);
    ASSERT_NE(body, nullptr);
    body->Init(1000.0f, 100.0f, 0.0f, 0.0f);
    GuardianSpirit& spirit = body->Owner().Add<GuardianSpirit>();
    // A frame is played between adding the spirit and calling Init, so the component has started
    // before its interval and range are set.
    Engine::Step(FRAME);
    spirit.Init(1.0f, 5.0f);
    PutHero({0.0f, 0.0f, 50.0f});
    // Waits out whatever is left on the timer plus two frames, since the test does not know where
    // in its interval the spirit starts.
    Play(spirit.TimeToShot() + 2 * FRAME);
    EXPECT_TRUE(World::FindAll<EnemyProjectile>().empty());
    // A full interval to the next look.
    EXPECT_GT(spirit.TimeToShot(), 1.0f - 3 * FRAME);
    PutHero({0.0f, 0.0f, 4.0f});
    Play(spirit.TimeToShot() + 2 * FRAME);
    EXPECT_EQ(World::FindAll<EnemyProjectile>().size(), 1u);
}

TEST_F(SummonSpecialsTest, FastestBleedTickCountsOnlyActiveBleedingAuras) {
    struct Tick {
        SpecialAttackType type;
        bool active;
        bool bleeds;
        float rate;
    };
    struct Case {
        std::vector<Tick> records;
        float fastest;
    };
    // The value expected when no record counts, so that a caller taking the smallest interval is
    // not slowed or hurried by it.
    constexpr float NONE = std::numeric_limits<float>::max();
    // The cases take in turn: no records, an aura that does not bleed beside a slash that does,
    // the faster of two, an inactive record that would have won, and rates of 0.01 and -1 that are
    // raised to 0.05.
    const std::vector<Case> cases = {
        {{}, NONE},
        {{{SpecialAttackType::Aura, true, false, 0.2f}, {SpecialAttackType::Slash, true, true, 0.1f}}, NONE},
        {{{SpecialAttackType::Aura, true, true, 1.0f}, {SpecialAttackType::TetherAura, true, true, 0.5f}}, 0.5f},
        {{{SpecialAttackType::Aura, false, true, 0.2f}, {SpecialAttackType::Aura, true, true, 0.7f}}, 0.7f},
        {{{SpecialAttackType::TetherAura, true, true, 0.01f}}, 0.05f},
        {{{SpecialAttackType::Aura, true, true, -1.0f}}, 0.05f},
    };
    StageBoss({});
    for (size_t c = 0; c < cases.size(); ++c) {
        // The one boss is reused and its records are swapped in place, so the old ones must go
        // first or they would join the next case's minimum.
        specials->specialAttacks.clear();
        for (const Tick& tick : cases[c].records) {
            BossSpecialAttackConfig cfg = Record(tick.type);
            cfg.active = tick.active;
            // The aura and the tether have their own fields; both get the same values, so the
            // table needs no column for which pair a type reads.
            cfg.auraAppliesBleed = cfg.tetherAppliesBleed = tick.bleeds;
            cfg.auraTickRate = cfg.tetherTickRate = tick.rate;
            specials->specialAttacks.push_back(cfg);
        }
        EXPECT_FLOAT_EQ(specials->GetFastestBleedTickInterval(), cases[c].fastest) << "case " << c;
    }
}

TEST_F(SummonSpecialsTest, SpiritShotsKeepAtLeastATenthOfASecondAndReach99MetresByDefault) {
    struct Case {
        float interval, range, wantInterval, wantRange;
    };
    // An interval of 0.05 s is raised to 0.1 s, and a range of 0 or below becomes 99 m. Values
    // already in bounds, such as 1.5 s and 12 m, pass unchanged.
    for (auto [interval, range, wantInterval, wantRange] :
         {Case{0.05f, 0.0f, 0.1f, 99.0f}, {2.0f, -3.0f, 2.0f, 99.0f}, {1.5f, 12.0f, 1.5f, 12.0f}}) {
        GuardianSpirit& spirit = Object::Create("Spirit").Add<GuardianSpirit>();
        Engine::Step(FRAME);
        spirit.Init(interval, range);
        EXPECT_FLOAT_EQ(spirit.Interval(), wantInterval);
        EXPECT_FLOAT_EQ(spirit.Range(), wantRange);
        // The first shot may fall anywhere from at once to just under one interval, so the check
        // is a range and not a fixed time.
        EXPECT_GE(spirit.TimeToShot(), 0.0f);
        EXPECT_LT(spirit.TimeToShot(), wantInterval);
    }
}

} // namespace
} // namespace ostras
