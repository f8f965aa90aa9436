#include <cfloat>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/render/GroundWarning.h"
#include "engine/scene/World.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

/// A main-map boss that stands still (its own brain is off, so only its specials touch the hero), with the fate
/// family's looks loaded and every blow on the hero counted.
class FateSpecials : public SpecialFixture {
protected:
    void SetUp() override {
        SpecialFixture::SetUp();
        heroHits = 0;
        ASSERT_TRUE(Effects::Load(Content::Root()));
        ASSERT_TRUE(Sounds::Load(Content::Root()));
        hero->OnHealthChanged.Subscribe(hero, [this](float, float) { ++heroHits; });
    }

    /// A main-map boss, or a dungeon body when asked.
    BossSpecialAttackSystem& Boss(BossSpecialAttackConfig record, float attack = 100.0f, bool dungeon = false) {
        if (dungeon) {
            BossSpecialAttackSystem& system = DungeonBoss({std::move(record)}, attack);
            dungeonBoss->SetEnabled(false);
            return system;
        }
        BossSpecialAttackSystem& system = StageBoss({std::move(record)}, attack);
        stageBoss->SetEnabled(false);
        return system;
    }

    EnemyBody& Host() const {
        if (stageBoss) return *stageBoss;
        return *dungeonBoss;
    }

    static BossSpecialAttackConfig Judgment() {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::JudgmentStrike);
        cfg.judgmentMarkVFX = "boss_judgment_mark";
        cfg.judgmentBlastVFX = "boss_judgment_blast";
        cfg.executionMarkVFX = "boss_execution_mark";
        return cfg;
    }

    static BossSpecialAttackConfig Fatebound() {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::Fatebound);
        cfg.fateboundMarkVFX = "boss_fatebound_mark";
        return cfg;
    }

    bool HeroCarries(std::string_view effect) const { return hero->Owner().FindDeep(effect) != nullptr; }

    int heroHits = 0;
};

TEST_F(FateSpecials, JudgmentStrikesWhereTheMarkEndsAndMarksTheHeroForExecution) {
    // The hero stands at the origin's side when marked, then steps before the strike lands. A strike that tracks
    // falls on the hero's new place; one that does not falls where it was marked, reaching exactly its radius.
    struct Case {
        bool tracks;
        float stepTo;
        bool hit;
    };
    for (const auto [tracks, stepTo, hit] : {Case{false, 4.0f, true}, {false, 4.05f, false}, {true, 10.0f, true}}) {
        TearDown();
        SetUp();
        BossSpecialAttackConfig cfg = Judgment();
        cfg.judgmentTracksPlayer = tracks;
        Boss(cfg);
        const Vec3 marked{0.0f, 0.0f, 6.0f};
        PutHero(marked);
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::JudgmentStrike));
        Play(0.5);
        EXPECT_TRUE(specials->IsJudgmentResolving());
        EXPECT_TRUE(HeroCarries("boss_judgment_mark"));
        // The blast's reach shows on the ground at its true size from the mark on.
        const std::vector<GroundWarning*> warnings = World::FindAll<GroundWarning>();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_FLOAT_EQ(warnings[0]->radius, cfg.judgmentBlastRadius);

        const Vec3 stepped = marked + Vec3{stepTo, 0.0f, 0.0f};
        PutHero(stepped);
        Play(2.4);
        EXPECT_EQ(heroHits, 0) << "nothing lands before the mark runs out";
        EXPECT_TRUE(HeroCarries("boss_judgment_mark"));
        // The warning rides with the hero when the strike tracks them, else it stays where they were marked.
        const Vec3 warned = warnings[0]->Owner().Position();
        const Vec3 strikeAt = tracks ? stepped : marked;
        EXPECT_FLOAT_EQ(warned.x, strikeAt.x);
        EXPECT_FLOAT_EQ(warned.z, strikeAt.z);
        Play(0.4);
        EXPECT_FALSE(HeroCarries("boss_judgment_mark"));
        EXPECT_EQ(heroHits, hit ? 1 : 0) << "tracks " << tracks << ", stepped " << stepTo;
        EXPECT_EQ(hero->HasExecutionMark(), hit);
        EXPECT_FALSE(specials->IsJudgmentResolving());
        EXPECT_TRUE(World::FindAll<GroundWarning>().empty());
    }
}

TEST_F(FateSpecials, ASecondJudgmentWhileOneFallsIsIgnored) {
    BossSpecialAttackConfig cfg = Judgment();
    cfg.cooldown = 0.0f;
    Boss(cfg);
    PutHero({0.0f, 0.0f, 6.0f});
    log::Recording log;
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::JudgmentStrike));
    ASSERT_TRUE(CastEnds());
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::JudgmentStrike));
    EXPECT_EQ(log.Count("JudgmentStrike cast while one was still resolving"), 1);
    Play(6.0);
    EXPECT_EQ(heroHits, 1);
}

TEST_F(FateSpecials, WhenTheBossGoesNoMarkStaysOnTheHeroAndNothingLands) {
    // The boss, of either kind, dies, has its specials switched off or taken away, or has its object removed, in the
    // middle of a judgment mark or a fatebound mark.
    enum class End { Killed, Disabled, SpecialsRemoved, Removed };
    for (const bool dungeon : {false, true})
        for (const SpecialAttackType kind : {SpecialAttackType::JudgmentStrike, SpecialAttackType::Fatebound})
            for (const End end : {End::Killed, End::Disabled, End::SpecialsRemoved, End::Removed}) {
                TearDown();
                SetUp();
                const bool judgment = kind == SpecialAttackType::JudgmentStrike;
                const char* mark = judgment ? "boss_judgment_mark" : "boss_fatebound_mark";
                const std::string which = fmt::format("{} {} on a {} host", SpecialAttackTypeName(kind),
                                                      static_cast<int>(end), dungeon ? "dungeon" : "stage");
                Boss(judgment ? Judgment() : Fatebound(), 100.0f, dungeon);
                PutHero({0.0f, 0.0f, 6.0f});
                ASSERT_TRUE(specials->ForceCast(kind));
                Play(1.2);
                ASSERT_TRUE(HeroCarries(mark)) << which;
                const int hitsBefore = heroHits;
                switch (end) {
                    case End::Killed: Host().TakeDamage(FLT_MAX, false, true); break;
                    case End::Disabled: specials->SetEnabled(false); break;
                    case End::SpecialsRemoved: Destroy(*specials); break;
                    case End::Removed: Destroy(Host().Owner()); break;
                }
                Play(0.2);
                EXPECT_FALSE(HeroCarries(mark)) << which;
                EXPECT_TRUE(World::FindAll<GroundWarning>().empty()) << which;
                // Specials that stay behind no longer count a judgment as falling.
                if (specials) EXPECT_FALSE(specials->IsJudgmentResolving()) << which;
                Play(8.0);
                EXPECT_EQ(heroHits, hitsBefore) << which;
                EXPECT_FALSE(hero->HasExecutionMark()) << which;
            }
}

TEST_F(FateSpecials, RewriteFatePaysBackWhatTheWindowTookUpToItsCap) {
    // A boss of 10000 HP marked at 8000; what happens in the window; what it holds when the window closes.
    struct Case {
        float maxHP;
        float marked;
        float inWindow;
        float after;
    };
    const float big = FLT_MAX;
    for (const auto [maxHP, marked, inWindow, after] : {
             Case{10000.0f, 8000.0f, 3000.0f, 6000.0f}, // 5000 lost, the cap of 30 % pays 3000
             {10000.0f, 8000.0f, 6000.0f, 8000.0f},     // 2000 lost, paid in full
             {10000.0f, 8000.0f, 9000.0f, 9000.0f},     // healed above the mark: nothing
             {big, big, big * 0.5f, big * 0.8f},        // the largest HP pays 30 % of itself, and stays finite
         }) {
        TearDown();
        SetUp();
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::RewriteFate);
        cfg.fateMarkVFX = "boss_fate_mark";
        Boss(cfg);
        stageBoss->SetMaxHP(maxHP);
        stageBoss->currentHP = marked;
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::RewriteFate));
        Play(1.0);
        EXPECT_TRUE(specials->IsRewriteFateResolving());
        stageBoss->currentHP = inWindow;
        Play(4.2);
        EXPECT_FLOAT_EQ(stageBoss->currentHP, after) << marked << " → " << inWindow;
        EXPECT_FALSE(specials->IsRewriteFateResolving());
    }
}

TEST_F(FateSpecials, RewriteFateClimbsItsLaddersOnlyWithCastsThatRan) {
    BossSpecialAttackConfig cfg = Record(SpecialAttackType::RewriteFate);
    cfg.fateCooldowns = {10.0f, 8.0f, 6.0f};
    cfg.fateHealCapPercents = {0.5f, 2.0f};
    Boss(cfg);
    stageBoss->SetMaxHP(10000.0f);
    const BossSpecialAttackConfig& record = specials->specialAttacks[0];
    log::Recording log;

    // Each cast starts from full HP, which falls to 500 in its window. The second cast comes while the first
    // resolves: it is ignored, though its cooldown was already stamped.
    std::vector<float> cooldowns;
    std::vector<float> healedTo;
    const auto cast = [&] {
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::RewriteFate));
        cooldowns.push_back(record.cooldownTimer);
        ASSERT_TRUE(CastEnds());
    };
    for (int window = 0; window < 4; ++window) {
        stageBoss->currentHP = 10000.0f;
        cast();
        if (window == 0) cast();
        stageBoss->currentHP = 500.0f;
        Play(4.5);
        healedTo.push_back(stageBoss->currentHP);
    }
    EXPECT_EQ(cooldowns, (std::vector<float>{10.0f, 8.0f, 8.0f, 6.0f, 6.0f}));
    EXPECT_EQ(Inside().FateCastIndex(), 4);
    EXPECT_EQ(log.Count("RewriteFate cast while one was still resolving"), 1);
    // The first pays at most half of max HP, every later one all of it.
    EXPECT_EQ(healedTo, (std::vector<float>{5500.0f, 10000.0f, 10000.0f, 10000.0f}));
}

TEST(FateLadder, HoldsTheIndexToItsEnds) {
    struct Case {
        std::vector<float> ladder;
        int index;
        float value;
    };
    for (const auto& [ladder, index, value] :
         {Case{{}, 0, 7.0f}, {{10, 8, 6}, -1, 10.0f}, {{10, 8, 6}, 1, 8.0f}, {{10, 8, 6}, 9, 6.0f}})
        EXPECT_EQ(BossSpecialAttackSystem::LadderValue(ladder, index, 7.0f), value) << index;
}

TEST_F(FateSpecials, FateboundTicksUntilItsDurationThenExplodes) {
    // Ticks of 0.15 × the boss's attack over 5 s, then one blow of the full attack; an interval of 0 ticks at the
    // floor of 0.05 s.
    struct Case {
        float interval;
        int ticks;
    };
    for (const auto [interval, ticks] : {Case{0.5f, 10}, {0.0f, 100}}) {
        TearDown();
        SetUp();
        BossSpecialAttackConfig cfg = Fatebound();
        cfg.fateboundTickInterval = interval;
        Boss(cfg);
        PutHero({0.0f, 0.0f, 6.0f});
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Fatebound));
        Play(7.5);
        EXPECT_EQ(heroHits, ticks + 1) << interval;
        EXPECT_FALSE(HeroCarries("boss_fatebound_mark"));
        EXPECT_FALSE(Inside().FateboundMark());
    }
}

TEST_F(FateSpecials, AFateboundRecastDropsTheLiveMarkWithoutItsBurst) {
    BossSpecialAttackConfig cfg = Fatebound();
    cfg.cooldown = 0.0f;
    Boss(cfg, 100.0f);
    PutHero({0.0f, 0.0f, 6.0f});
    log::Recording log;
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Fatebound));
    Play(2.1); // four ticks
    ASSERT_EQ(heroHits, 4);
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Fatebound));
    EXPECT_EQ(log.Count("Fatebound recast while a mark was still live"), 1);
    Play(7.0);
    // The second mark starts from nothing: its own ten ticks and burst, and no burst of the first.
    EXPECT_EQ(heroHits, 4 + 10 + 1);
    EXPECT_FALSE(HeroCarries("boss_fatebound_mark"));
}

TEST_F(FateSpecials, AHitThatKillsTheHeroLeavesNothingBehind) {
    // The blast or the first tick kills the hero: no mark stays, and a judgment no longer counts as falling.
    for (const BossSpecialAttackConfig& cfg : {Judgment(), Fatebound()}) {
        TearDown();
        SetUp();
        Boss(cfg, 1000.0f);
        PutHero({0.0f, 0.0f, 6.0f});
        hero->stats.currentHP = 1.0f;
        ASSERT_TRUE(specials->ForceCast(cfg.type));
        // The hero stands up again a while after it falls: look within a tick of the fall.
        for (double t = 0; t < 4.0 && !hero->IsDead(); t += FRAME) Engine::Step(FRAME);
        ASSERT_TRUE(hero->IsDead()) << SpecialAttackTypeName(cfg.type);
        Play(cfg.fateboundTickInterval + 0.1);
        ASSERT_TRUE(hero->IsDead());
        EXPECT_FALSE(HeroCarries("boss_judgment_mark"));
        EXPECT_FALSE(HeroCarries("boss_fatebound_mark"));
        EXPECT_FALSE(specials->IsJudgmentResolving());
        EXPECT_FALSE(Inside().FateboundMark());
    }
}

TEST_F(FateSpecials, WithoutAHeroJudgmentAndFateboundDoNothing) {
    for (const BossSpecialAttackConfig& cfg : {Judgment(), Fatebound()}) {
        TearDown();
        SetUp();
        Boss(cfg);
        Destroy(hero->Owner());
        Engine::Step(FRAME);
        ASSERT_TRUE(specials->ForceCast(cfg.type));
        EXPECT_TRUE(CastEnds(0.1)) << SpecialAttackTypeName(cfg.type);
        EXPECT_FALSE(specials->IsJudgmentResolving());
    }
}

} // namespace
} // namespace ostras
