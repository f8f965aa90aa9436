#include <limits>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/scene/World.h"
#include "game/stage/StageLibrary.h"
#include "game/stage/specials/GuardianSpirit.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

class SummonSpecialsTest : public SpecialFixture {
protected:
    /// A main-map kind "imp" that the summon pool can name.
    void UseImps() {
        StageLibrary library;
        auto imp = Kind();
        imp->enemyName = "Imp";
        imp->attack = 40.0f;
        imp->baseExpReward = 10;
        imp->baseGoldReward = 5;
        library.enemies.emplace("imp", imp);
        StageLibrary::Use(std::move(library));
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
    for (const std::vector<std::string>& pool : {std::vector<std::string>{"", "nobody"}, std::vector<std::string>{}}) {
        StageBoss({Summon(pool, 5)});
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Summon));
        EXPECT_TRUE(CastEnds(2 * FRAME)) << pool.size();
        EXPECT_TRUE(Inside().Summoned().empty()) << pool.size();
    }
}

TEST_F(SummonSpecialsTest, KillingTheBossMidCastLeavesNoSummon) {
    UseImps();
    StageBoss({Summon({"imp"}, 6)});
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Summon));
    Play(0.4);
    const EnemyAI* boss = stageBoss.Get();
    ASSERT_EQ(LiveEnemies(boss), 2);
    stageBoss->TakeDamage(1e9f, false, true);
    ASSERT_TRUE(stageBoss->IsDead());
    EXPECT_EQ(LiveEnemies(boss), 0);
    // The rest of the cast calls no more, before or after the boss's object goes.
    Play(2.5);
    EXPECT_FALSE(specials);
    EXPECT_EQ(LiveEnemies(boss), 0);
}

TEST_F(SummonSpecialsTest, SpiritsNeedADungeonBody) {
    BossSpecialAttackConfig spirits = Record(SpecialAttackType::SpiritSummon);
    spirits.spiritPrefab = "guardian_spirit";
    StageBoss({spirits});
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SpiritSummon));
    EXPECT_TRUE(CastEnds(FRAME));
    EXPECT_TRUE(Inside().Spirits().empty());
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
    constexpr float NONE = std::numeric_limits<float>::max();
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
        specials->specialAttacks.clear();
        for (const Tick& tick : cases[c].records) {
            BossSpecialAttackConfig cfg = Record(tick.type);
            cfg.active = tick.active;
            cfg.auraAppliesBleed = cfg.tetherAppliesBleed = tick.bleeds;
            cfg.auraTickRate = cfg.tetherTickRate = tick.rate;
            specials->specialAttacks.push_back(cfg);
        }
        EXPECT_FLOAT_EQ(specials->GetFastestBleedTickInterval(), cases[c].fastest) << "case " << c;
    }
}

TEST_F(SummonSpecialsTest, SpiritShotsKeepAtLeastATenthOfASecondAndReachAnywhereByDefault) {
    struct Case {
        float interval, range, wantInterval, wantRange;
    };
    for (auto [interval, range, wantInterval, wantRange] :
         {Case{0.05f, 0.0f, 0.1f, 99.0f}, {2.0f, -3.0f, 2.0f, 99.0f}, {1.5f, 12.0f, 1.5f, 12.0f}}) {
        GuardianSpirit& spirit = Object::Create("Spirit").Add<GuardianSpirit>();
        Engine::Step(FRAME);
        spirit.Init(interval, range);
        EXPECT_FLOAT_EQ(spirit.Interval(), wantInterval);
        EXPECT_FLOAT_EQ(spirit.Range(), wantRange);
        EXPECT_GE(spirit.TimeToShot(), 0.0f);
        EXPECT_LT(spirit.TimeToShot(), wantInterval);
    }
}

} // namespace
} // namespace ostras
