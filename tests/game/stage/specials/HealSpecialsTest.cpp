#include <cfloat>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

/// Healer bosses and hurt minions that stand still (their own brains are off), each of 10000 HP at 5000, so that
/// what a heal gives shows as HP gained.
class HealSpecials : public SpecialFixture {
protected:
    static constexpr float HURT = 5000.0f;

    void SetUp() override {
        SpecialFixture::SetUp();
        ASSERT_TRUE(Effects::Load(Content::Root()));
        ASSERT_TRUE(Sounds::Load(Content::Root()));
        // The hero far off, out of every reach.
        PutHero({0.0f, 0.0f, 60.0f});
    }

    static EnemyAI& Hurt(EnemyAI& body) {
        body.SetEnabled(false);
        body.SetMaxHP(10000.0f);
        body.currentHP = HURT;
        return body;
    }

    /// A healer boss at `at` whose records are the given ones.
    BossSpecialAttackSystem& Healer(std::vector<BossSpecialAttackConfig> records, float attack, Vec3 at = ZERO) {
        EnemyAI& boss = Enemy(Kind(true), at);
        boss.attack = attack;
        Hurt(boss);
        stageBoss = &boss;
        return Attach(boss.Owner(), std::move(records));
    }

    EnemyAI& Minion(Vec3 at) { return Hurt(Enemy(Kind(false), at)); }

    static float Gained(const EnemyAI& body) { return body.currentHP - HURT; }

    static BossSpecialAttackConfig Aura(float duration = 3.0f) {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::Heal);
        cfg.healDuration = duration;
        cfg.healCastVFX = "boss_heal_cast";
        cfg.healTargetVFX = "boss_heal_target";
        return cfg;
    }

    static BossSpecialAttackConfig Channel(int maxTargets = 3) {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::RangedHeal);
        cfg.rangedHealDuration = 3.5f;
        cfg.rangedHealMaxTargets = maxTargets;
        cfg.rangedHealTargetVFX = "boss_ranged_heal_target";
        return cfg;
    }
};

TEST_F(HealSpecials, TheAuraHealsTheBossAndEachMinionInReachOncePerTick) {
    for (const bool selfOnly : {false, true}) {
        TearDown();
        SetUp();
        BossSpecialAttackConfig cfg = Aura();
        cfg.healSelfOnly = selfOnly;
        BossSpecialAttackSystem& boss = Healer({cfg}, 100.0f);
        EnemyAI& near = Minion({3.0f, 0.0f, 0.0f});
        // A second collider of the same minion, also in reach.
        Object::Create("Shoulder", &near.Owner()).Add<SphereCollider>().center = Vec3{0.0f, 1.5f, 0.0f};
        EnemyAI& far = Minion({9.0f, 0.0f, 0.0f});
        Engine::Step(FRAME);

        ASSERT_TRUE(boss.ForceCast(SpecialAttackType::Heal));
        EXPECT_TRUE(CastEnds(0.05)) << "the cast is over at once; the aura goes on";
        Play(3.5);
        // Three ticks of the boss's attack each.
        EXPECT_FLOAT_EQ(Gained(*stageBoss), 300.0f);
        EXPECT_FLOAT_EQ(Gained(near), selfOnly ? 0.0f : 300.0f) << "self only " << selfOnly;
        EXPECT_FLOAT_EQ(Gained(far), 0.0f);
        Play(2.0);
        EXPECT_FLOAT_EQ(Gained(*stageBoss), 300.0f) << "the aura has ended";
    }
}

TEST_F(HealSpecials, TwoAurasShareAMinionByClaimAndTheLaterTakesItOnlyOnceTheClaimLapses) {
    // Two healers 8 m apart, out of each other's reach, with a minion between them. The first's aura ticks at 1, 2
    // and 3 s, and its last claim holds to 4.5 s. The second, of a tenth of the attack, casts at 3.2 s and ticks at
    // 4.2, 5.2 and 6.2 s: refused at the first, it heals the minion at the other two.
    BossSpecialAttackSystem& first = Healer({Aura(3.0f)}, 100.0f, {-4.0f, 0.0f, 0.0f});
    const Ref<EnemyAI> firstBody = first.Owner().Get<EnemyAI>();
    BossSpecialAttackSystem& second = Healer({Aura(3.0f)}, 10.0f, {4.0f, 0.0f, 0.0f});
    const Ref<EnemyAI> secondBody = second.Owner().Get<EnemyAI>();
    EnemyAI& shared = Minion(ZERO);
    Engine::Step(FRAME);

    ASSERT_TRUE(first.ForceCast(SpecialAttackType::Heal));
    Play(3.2);
    ASSERT_TRUE(second.ForceCast(SpecialAttackType::Heal));
    Play(1.3);
    EXPECT_FLOAT_EQ(Gained(shared), 300.0f);
    Play(2.0);
    EXPECT_FLOAT_EQ(Gained(shared), 320.0f);
    // Each boss heals itself at every one of its ticks.
    EXPECT_FLOAT_EQ(Gained(*firstBody), 300.0f);
    EXPECT_FLOAT_EQ(Gained(*secondBody), 30.0f);
}

TEST_F(HealSpecials, ADeadHealerLetsGoOfItsClaimsAtOnce) {
    BossSpecialAttackSystem& first = Healer({Aura(3.0f)}, 100.0f, {-4.0f, 0.0f, 0.0f});
    const Ref<EnemyAI> firstBody = first.Owner().Get<EnemyAI>();
    const uint64_t firstId = first.Owner().InstanceId();
    EnemyAI& shared = Minion(ZERO);
    Engine::Step(FRAME);
    ASSERT_TRUE(first.ForceCast(SpecialAttackType::Heal));
    Play(1.2);
    ASSERT_FLOAT_EQ(Gained(shared), 100.0f);
    ASSERT_EQ(BossSpecialAttackSystem::AuraClaims().at(shared.Owner().InstanceId()).owner, firstId);

    firstBody->TakeDamage(FLT_MAX, false, true);
    for (const auto& [id, claim] : BossSpecialAttackSystem::AuraClaims()) EXPECT_NE(claim.owner, firstId) << id;
    // Another healer takes the minion on its first tick, well inside the dead one's window.
    BossSpecialAttackSystem& second = Healer({Aura(3.0f)}, 10.0f, {4.0f, 0.0f, 0.0f});
    ASSERT_TRUE(second.ForceCast(SpecialAttackType::Heal));
    Play(1.1);
    EXPECT_FLOAT_EQ(Gained(shared), 110.0f);
}

TEST_F(HealSpecials, AnAuraAndAChannelHealOneMinionSideBySide) {
    BossSpecialAttackSystem& aura = Healer({Aura(3.0f)}, 100.0f, {-4.0f, 0.0f, 0.0f});
    BossSpecialAttackSystem& channel = Healer({Channel()}, 10.0f, {4.0f, 0.0f, 0.0f});
    EnemyAI& shared = Minion(ZERO);
    Engine::Step(FRAME);
    ASSERT_TRUE(aura.ForceCast(SpecialAttackType::Heal));
    ASSERT_TRUE(channel.ForceCast(SpecialAttackType::RangedHeal));
    Play(3.3);
    EXPECT_FLOAT_EQ(Gained(shared), 330.0f);
}

TEST_F(HealSpecials, TheChannelHealsTheNearestAlliesNeverItselfWhileTheBossStandsStill) {
    // Allies at 2, 3 and 5 m, and the boss hurt too. A count below 1 heals the nearest alone.
    struct Case {
        int maxTargets;
        std::vector<float> gained;
    };
    for (const auto& [maxTargets, gained] :
         {Case{2, {300.0f, 300.0f, 0.0f}}, {0, {300.0f, 0.0f, 0.0f}}, {5, {300.0f, 300.0f, 300.0f}}}) {
        TearDown();
        SetUp();
        // Made farthest first, so that the order of making is not the order of healing.
        EnemyAI& farthest = Minion({0.0f, 0.0f, -5.0f});
        EnemyAI& middle = Minion({-3.0f, 0.0f, 0.0f});
        EnemyAI& nearest = Minion({2.0f, 0.0f, 0.0f});
        BossSpecialAttackSystem& boss = Healer({Channel(maxTargets)}, 100.0f);
        const Ref<NavAgent> agent = boss.Owner().Get<NavAgent>();
        ASSERT_TRUE(agent);
        agent->SetEnabled(true);

        ASSERT_TRUE(boss.ForceCast(SpecialAttackType::RangedHeal));
        Play(1.0);
        EXPECT_TRUE(boss.IsCasting()) << "the channel is the cast";
        EXPECT_FALSE(agent->IsEnabled());
        Play(3.0);
        EXPECT_FALSE(boss.IsCasting());
        EXPECT_TRUE(agent->IsEnabled());
        EXPECT_EQ((std::vector<float>{Gained(nearest), Gained(middle), Gained(farthest)}), gained) << maxTargets;
        EXPECT_FLOAT_EQ(Gained(*stageBoss), 0.0f);
    }
}

TEST_F(HealSpecials, ADungeonHealerHealsBothKindsOfAlly) {
    BossSpecialAttackSystem& boss = DungeonBoss({Aura(3.0f), Channel()}, 100.0f);
    dungeonBoss->SetEnabled(false);
    dungeonBoss->currentHP = HURT;
    Object& allyObject = Object::Create("Dungeon ally");
    allyObject.SetPosition({3.0f, 0.0f, 0.0f});
    allyObject.Add<SphereCollider>();
    DungeonEnemyBase& dungeonAlly = allyObject.Add<DungeonEnemyBase>();
    dungeonAlly.Init(10000.0f, 10.0f, 0.0f, 0.0f);
    dungeonAlly.SetEnabled(false);
    dungeonAlly.currentHP = HURT;
    EnemyAI& minion = Minion({-3.0f, 0.0f, 0.0f});
    Engine::Step(FRAME);

    // Three aura ticks heal the boss and both allies; three channel ticks then heal the allies alone.
    ASSERT_TRUE(boss.ForceCast(SpecialAttackType::Heal));
    Play(3.5);
    ASSERT_TRUE(boss.ForceCast(SpecialAttackType::RangedHeal));
    Play(3.7);
    EXPECT_FLOAT_EQ(dungeonBoss->currentHP - HURT, 300.0f);
    EXPECT_FLOAT_EQ(dungeonAlly.currentHP - HURT, 600.0f);
    EXPECT_FLOAT_EQ(Gained(minion), 600.0f);
}

TEST_F(HealSpecials, HealsThatCannotGiveAnythingEndAtOnce) {
    // A boss of attack 0 heals nothing with either special, and a channel with no living ally in reach does not
    // start: no effect, and the agent left alone.
    struct Case {
        SpecialAttackType kind;
        float attack;
        bool allyAlive;
    };
    for (const auto [kind, attack, allyAlive] : {Case{SpecialAttackType::Heal, 0.0f, true},
                                                 {SpecialAttackType::RangedHeal, 0.0f, true},
                                                 {SpecialAttackType::RangedHeal, 100.0f, false}}) {
        TearDown();
        SetUp();
        EnemyAI& ally = Minion({2.0f, 0.0f, 0.0f});
        if (!allyAlive) ally.TakeDamage(FLT_MAX, false, true);
        BossSpecialAttackConfig cfg = kind == SpecialAttackType::Heal ? Aura() : Channel();
        cfg.rangedHealCastVFX = "boss_ranged_heal_cast";
        BossSpecialAttackSystem& boss = Healer({cfg}, attack);
        const Ref<NavAgent> agent = boss.Owner().Get<NavAgent>();
        agent->SetEnabled(true);
        ASSERT_TRUE(boss.ForceCast(kind));
        EXPECT_TRUE(CastEnds(0.05)) << SpecialAttackTypeName(kind) << " at attack " << attack;
        EXPECT_EQ(boss.Owner().FindDeep("boss_ranged_heal_cast"), nullptr);
        EXPECT_TRUE(agent->IsEnabled());
        Play(4.0);
        EXPECT_FLOAT_EQ(Gained(*stageBoss), 0.0f);
        if (allyAlive) EXPECT_FLOAT_EQ(Gained(ally), 0.0f);
    }
}

} // namespace
} // namespace ostras
