/*
 * Plays the boss's slash, charge, slam, self burst and detonation against a hero placed at chosen
 * spots, and compares the blows counted in `hits` with a table. A test usually places the hero
 * first, since a cast fixes its aim and ground mark as it starts, then casts, plays time forward
 * and may move the hero or call the clip's hit event by hand. Time is bracketed: no hit just
 * before the expected moment, a hit just after. Table tests end each pass with Afresh, so no
 * world, count or pointer carries over to the next case.
 */
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/GroundWarning.h"
#include "engine/render/Registry.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

/// Where the hero stands `metres` from the boss, `degrees` off its facing (+Z) toward +X.
Vec3 Off(float degrees, float metres) {
    // Past 90° the cosine turns negative and the point falls behind the boss: Off(100, 4) is about
    // (3.94, 0, -0.69).
    return {std::sin(degrees * DEG_TO_RAD) * metres, 0.0f, std::cos(degrees * DEG_TO_RAD) * metres};
}

/// The first ground mark showing, if any.
GroundWarning* Mark() {
    // The registry hands out Refs, so an entry is skipped when its object is gone or when it is
    // switched off. A null result therefore means that no mark is showing.
    for (const Ref<GroundWarning>& mark : Registry<GroundWarning>::All())
        if (GroundWarning* shown = mark.Get(); shown && shown->IsActiveAndEnabled()) return shown;
    return nullptr;
}

class MeleeSpecials : public SpecialFixture {
protected:
    void SetUp() override {
        SpecialFixture::SetUp();
        CountHits();
    }

    /// A main-map boss at the origin facing +Z with this one record, held in place so that only the special
    /// touches the hero, and its cast started.
    void Cast(BossSpecialAttackConfig cfg) {
        // The record is moved away here, so its type has to be read back from the system's own
        // list below, not from `cfg`.
        StageBoss({std::move(cfg)});
        stageBoss->FreezeInPlace();
        // A failed ASSERT in a helper returns from the helper alone; the calling test would run
        // on.
        ASSERT_TRUE(specials->ForceCast(specials->specialAttacks[0].type));
    }

    /// A new world for the next case of a table.
    void Afresh() {
        // The test framework runs SetUp before the test body and TearDown after it. Tearing down
        // first and setting up second keeps those calls paired, and leaves a live world for the
        // last TearDown. Pointers to the hero's, boss's or mark's old objects must not be used
        // past this point.
        TearDown();
        SetUp();
    }

    Object& BossObject() { return specials->Owner(); }
    NavAgent* Agent() { return BossObject().Get<NavAgent>(); }
};

TEST_F(MeleeSpecials, ASlashStrikesAfterItsWindUpWithinItsRangeAndTwiceItsAngleWide) {
    struct Case {
        float degrees, metres;
        bool struck;
    };
    // The angle is measured to either side: 120 leaves only the 120° wedge behind the boss untouched.
    for (auto [degrees, metres, struck] :
         {Case{100, 4, true}, {-100, 4, true}, {130, 4, false}, {0, 5.1f, false}, {0, 4.9f, true}}) {
        // Each case sits just to one side of a limit: 100° is inside the 120° half-angle and 130°
        // outside it, 4.9 m is inside the 5 m range and 5.1 m outside it.
        PutHero(Off(degrees, metres));
        Cast(Record(SpecialAttackType::Slash));
        GroundWarning* mark = Mark();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->shape, WarningShape::Cone);
        EXPECT_FLOAT_EQ(mark->radius, 5.0f);
        EXPECT_FLOAT_EQ(mark->angle, 240.0f);
        // No hit by 0.95 s and the cast over within 0.2 s more puts the swing between 0.95 and
        // 1.15 s.
        Play(0.95);
        EXPECT_EQ(hits, 0) << "before the swing";
        ASSERT_TRUE(CastEnds(0.2));
        EXPECT_EQ(hits, struck ? 1 : 0) << degrees << "° at " << metres << " m";
        EXPECT_EQ(Mark(), nullptr);
        Afresh();
    }
}

TEST_F(MeleeSpecials, SteppingOutOfTheSlashsMarkBeforeTheSwingAvoidsIt) {
    PutHero(Off(0, 3));
    Cast(Record(SpecialAttackType::Slash));
    Play(0.5);
    // Still 3 m away, well within range, but now in the wedge behind the boss. Only the angle
    // spares the hero, and only if it is tested at the swing and not when the cast began.
    PutHero(Off(180, 3));
    ASSERT_TRUE(CastEnds(1.0));
    EXPECT_EQ(hits, 0);
}

TEST_F(MeleeSpecials, AChargeDashesItsDistanceThroughTheHeroStrikingOnceAndKnocksBackOnlyWhenAsked) {
    for (bool knockBack : {false, true}) {
        PutHero(Off(0, 3));
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::Charge);
        cfg.chargeKnockBack = knockBack;
        Cast(cfg);
        GroundWarning* mark = Mark();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->shape, WarningShape::Lane);
        EXPECT_FLOAT_EQ(mark->radius, 6.0f);
        EXPECT_FLOAT_EQ(mark->width, 4.0f);

        Play(0.45);
        EXPECT_EQ(hits, 0) << "during the wind-up";
        EXPECT_NEAR(BossObject().Position().z, 0.0f, 1e-4f);
        Play(0.15);
        ASSERT_NE(Agent(), nullptr);
        EXPECT_FALSE(Agent()->IsEnabled()) << "it moves itself while it dashes";
        // 6 m at 20 m/s: about 0.3 s after the wind-up.
        ASSERT_TRUE(CastEnds(0.3));
        const float end = BossObject().Position().z;
        // The dash moves in whole frames, so it may pass its 6 m by up to one frame's travel at 20
        // m/s, but may not stop short.
        EXPECT_GE(end, 6.0f);
        EXPECT_LE(end, 6.0f + 20.0f * static_cast<float>(FRAME) + 1e-4f);
        // The dash passes over the hero in the course of many frames, yet may strike only once.
        EXPECT_EQ(hits, 1);
        // A knock-back shows as the hero's input being locked, so the lock must match what the
        // record asked for.
        EXPECT_EQ(hero->IsInputLocked(), knockBack);
        EXPECT_TRUE(Agent()->IsEnabled());
        EXPECT_EQ(Mark(), nullptr);
        Afresh();
    }
}

TEST_F(MeleeSpecials, AChargeMissesAHeroBesideItsLaneAndOneOfNoSpeedStillEnds) {
    // The lane is 4 m wide, so it reaches 2 m to either side of the boss's path; at 2.2 m the hero
    // stands just outside.
    PutHero({2.2f, 0.0f, 3.0f});
    Cast(Record(SpecialAttackType::Charge));
    ASSERT_TRUE(CastEnds(1.5));
    EXPECT_EQ(hits, 0);
    Afresh();

    BossSpecialAttackConfig still = Record(SpecialAttackType::Charge);
    // With no speed the distance is never covered, so the cast must end some other way and still
    // hand movement back to the agent.
    still.chargeSpeed = 0.0f;
    Cast(still);
    EXPECT_TRUE(CastEnds(1.0));
    EXPECT_TRUE(Agent()->IsEnabled());
}

TEST_F(MeleeSpecials, ASlamLeapsShortOfTheHeroAtMostItsMaximumAndAtLeastHalfAMetre) {
    struct Case {
        Vec3 hero;
        Vec3 landing;
    };
    // Straight above the boss the leap goes nowhere.
    for (auto [at, landing] : {Case{{0, 0, 10}, {0, 0, 6}},
                               {{0, 0, 1.8f}, {0, 0, 0.5f}},
                               {{3, 0, 4}, {2.1f, 0, 2.8f}},
                               {{0, 3, 0}, {0, 0, 0}}}) {
        // The leap stops 1.5 m short of the hero, held between 0.5 and 6 m. From 10 m, 8.5 is cut
        // to 6; from 1.8 m, 0.3 is raised to 0.5; the hero at (3, 0, 4) is 5 m off, so the leap is
        // 3.5 m along the same line, to (2.1, 0, 2.8).
        PutHero(at);
        Cast(Record(SpecialAttackType::Slam));
        GroundWarning* mark = Mark();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->shape, WarningShape::Disc);
        EXPECT_FLOAT_EQ(mark->radius, 3.0f);
        EXPECT_NEAR(Distance(mark->Owner().Position(), landing), 0.0f, 1e-4f) << "marked where it lands";
        Play(0.3);
        EXPECT_GT(BossObject().Position().y, 0.5f) << "in the air halfway";
        Play(0.35);
        EXPECT_NEAR(Distance(BossObject().Position(), landing), 0.0f, 1e-4f);
        EXPECT_NEAR(Distance(Inside().SlamLandPos(), landing), 0.0f, 1e-4f);
        EXPECT_TRUE(Agent()->IsEnabled());
        // No hit event is sent here, so the cast stays open until the slam's time-out, about three
        // seconds after landing.
        ASSERT_TRUE(CastEnds(3.1));
        Afresh();
    }
}

TEST_F(MeleeSpecials, ASlamWithoutTheHeroDoesNotLeap) {
    StageBoss({Record(SpecialAttackType::Slam)});
    stageBoss->FreezeInPlace();
    hero->stats.currentHP = 0.0f;
    // The cast is still accepted with the hero at 0 HP; it then ends within a frame, with no mark
    // shown and no slam left pending.
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::Slam));
    EXPECT_TRUE(CastEnds(FRAME));
    EXPECT_EQ(Mark(), nullptr);
    EXPECT_EQ(Inside().PendingSlam(), BossSpecialAttackSystem::NONE);
}

TEST_F(MeleeSpecials, ASlamStrikesOnItsClipsEventOrThreeSecondsAfterLandingAndOnlyOnce) {
    struct Case {
        std::optional<double> eventAt;
        bool itsOwnEvent;
        double struckBy;
    };
    // Its event early, in the air, still strikes where the mark is, and once.
    for (auto [eventAt, itsOwnEvent, struckBy] :
         {Case{std::nullopt, true, 3.6}, {0.8, true, 0.8}, {0.8, false, 0.8}, {0.3, true, 0.3}}) {
        // From 8 m the boss lands at 6 m, and the 3 m disc reaches to 9 m, so the hero is inside
        // it without moving.
        PutHero(Off(0, 8));
        Cast(Record(SpecialAttackType::Slam));
        if (eventAt) {
            Play(*eventAt);
            EXPECT_EQ(hits, 0);
            if (itsOwnEvent) {
                // Both the slam's own event and the general one must release the pending strike.
                // The blow lands inside the call, as no frame is played before the count is
                // checked.
                specials->OnSlamHit();
            } else {
                specials->OnSpecialHitEvent();
            }
        } else {
            // Landing comes at about 0.6 s and the time-out three seconds later, so 3.55 s is just
            // before the strike and 3.65 s just after.
            Play(3.55);
            EXPECT_EQ(hits, 0) << "before its time-out";
            Play(0.1);
        }
        EXPECT_EQ(hits, 1) << "struck by " << struckBy << " s";
        EXPECT_EQ(Inside().PendingSlam(), BossSpecialAttackSystem::NONE);
        ASSERT_TRUE(CastEnds(1.0));
        // Longer than the time-out, so a strike still waiting after the event had already fired
        // would show up as a second hit.
        Play(4.0);
        EXPECT_EQ(hits, 1);
        Afresh();
    }
}

TEST_F(MeleeSpecials, SteppingOutOfTheSlamsMarkBeforeItLandsAvoidsIt) {
    PutHero(Off(0, 8));
    Cast(Record(SpecialAttackType::Slam));
    Play(0.3);
    // The landing spot was fixed at 6 m when the cast began. At 9.5 m the hero is 3.5 m from it,
    // outside the 3 m disc, and the boss does not turn its leap in the air.
    PutHero(Off(0, 9.5f));
    Play(0.5);
    specials->OnSlamHit();
    EXPECT_EQ(hits, 0);
}

TEST_F(MeleeSpecials, ASelfBurstStrikesAroundTheBossOnItsEventOrAtItsTimeOut) {
    struct Case {
        float metres;
        bool byEvent;
        int struck;
    };
    for (auto [metres, byEvent, struck] : {Case{5, true, 1}, {5, false, 1}, {6.5f, true, 0}}) {
        PutHero(Off(90, metres));
        Cast(Record(SpecialAttackType::SelfAOE));
        GroundWarning* mark = Mark();
        ASSERT_NE(mark, nullptr);
        EXPECT_FLOAT_EQ(mark->radius, 6.0f);
        if (byEvent) {
            Play(0.2);
            specials->OnSelfAOEHit();
        } else {
            // Without the event, the burst goes off between 2.95 and 3.05 s after the cast.
            Play(2.95);
            EXPECT_EQ(hits, 0) << "before its time-out";
            Play(0.1);
        }
        EXPECT_EQ(hits, struck) << metres << " m away";
        ASSERT_TRUE(CastEnds(0.1));
        EXPECT_EQ(Mark(), nullptr);
        Afresh();
    }
}

TEST_F(MeleeSpecials, ASelfBurstsReductionIsCappedAtNinetyPercentWhileItLastsOnEitherBody) {
    BossSpecialAttackConfig cfg = Record(SpecialAttackType::SelfAOE);
    cfg.selfAoeDamageReduction = 0.95f;
    cfg.selfAoeDamageReductionDuration = 1.0f;
    for (bool dungeon : {false, true}) {
        // Far outside the 6 m burst, so the hero plays no part.
        PutHero(Off(0, 20));
        EnemyBody* body = nullptr;
        if (dungeon) {
            DungeonBoss({cfg});
            body = dungeonBoss.Get();
        } else {
            StageBoss({cfg});
            stageBoss->FreezeInPlace();
            body = stageBoss.Get();
        }
        // The reduction holds from the cast itself, before any frame is played. The record asks
        // for 95 %, but the cap of 90 % lets 10 of the 100 damage through, not 5. Once its 1 s is
        // over, the full 100 lands.
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SelfAOE));
        const float before = body->currentHP;
        body->TakeDamage(100.0f, false, true);
        EXPECT_NEAR(before - body->currentHP, 10.0f, 1e-3f) << (dungeon ? "dungeon" : "main map");
        Play(1.1);
        const float later = body->currentHP;
        body->TakeDamage(100.0f, false, true);
        EXPECT_NEAR(later - body->currentHP, 100.0f, 1e-3f) << (dungeon ? "dungeon" : "main map");
        Afresh();
    }
}

TEST_F(MeleeSpecials, ADetonationSetsOffTheHerosBleedAnywhereAndStrikesOnlyNearTheBoss) {
    struct Case {
        bool bleeding;
        float metres;
        int struck;
    };
    // The bleed and the blast count as separate blows: a bleeding hero takes both at 3 m, but only
    // the bleed's at 10 m, where the blast does not reach.
    for (auto [bleeding, metres, struck] : {Case{true, 10, 1}, {true, 3, 2}, {false, 3, 1}, {false, 10, 0}}) {
        ASSERT_TRUE(Sounds::Load(Content::Root()));
        PutHero(Off(0, metres));
        if (bleeding) ASSERT_TRUE(hero->ApplyBleedStack(10.0f, 5.0f, 1.0f, 3));
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::Detonation);
        cfg.hitSFX = "boss_detonation_hit";
        Cast(cfg);
        Play(0.1);
        specials->OnDetonationHit();
        EXPECT_EQ(hits, struck) << (bleeding ? "bleeding" : "not bleeding") << " at " << metres << " m";
        // Its hit is heard where it lands, the bleed's alone too.
        EXPECT_EQ(hero->Owner().Get<AudioSource>()->IsPlaying(), struck > 0) << metres << " m";
        EXPECT_FALSE(hero->IsBleeding());
        ASSERT_TRUE(CastEnds(0.1));
        Afresh();
    }
}

TEST_F(MeleeSpecials, ADetonationWhoseClipNeverCallsFiresAtItsTimeOutAndSaysSo) {
    log::Recording log;
    BossSpecialAttackConfig cfg = Record(SpecialAttackType::Detonation);
    // The time-out comes from the record, and the log line below names the same 2 s.
    cfg.detonationTimeout = 2.0f;
    PutHero(Off(0, 3));
    Cast(cfg);
    Play(1.95);
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(log.Contains("OnDetonationHit did not fire"));
    Play(0.1);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(log.Count("OnDetonationHit did not fire within 2s."), 1);
    EXPECT_TRUE(CastEnds(0.1));
}

TEST_F(MeleeSpecials, ABlowThatKillsTheHeroLeavesTheBossOnItsFeetWithNothingPending) {
    for (SpecialAttackType type : {SpecialAttackType::Charge, SpecialAttackType::Slam}) {
        // Every pass has a new world, so the HP has to be lowered again each time. At 1 HP the
        // first blow kills, while the charge still has part of its dash to finish.
        hero->stats.currentHP = 1.0f;
        PutHero(Off(0, 3));
        Cast(Record(type));
        if (type == SpecialAttackType::Slam) {
            Play(0.7);
            specials->OnSlamHit();
        } else {
            Play(0.6);
        }
        EXPECT_TRUE(hero->IsDead());
        ASSERT_TRUE(CastEnds(1.0));
        EXPECT_TRUE(Agent()->IsEnabled());
        EXPECT_EQ(Inside().PendingSlam(), BossSpecialAttackSystem::NONE);
        EXPECT_EQ(Mark(), nullptr);
        Afresh();
    }
}

TEST_F(MeleeSpecials, AMoveStoppedHalfwayStillEndsOnTheGroundWithTheAgentOn) {
    for (SpecialAttackType type : {SpecialAttackType::Charge, SpecialAttackType::Slam}) {
        PutHero(Off(0, 8));
        Cast(Record(type));
        // These times fall inside the part where the boss moves itself: in the air for the slam,
        // after the wind-up for the charge.
        Play(type == SpecialAttackType::Slam ? 0.3 : 0.6);
        ASSERT_FALSE(Agent()->IsEnabled()) << "moving itself";
        // Stopping the routines cuts the move off before its last steps. Putting the boss on the
        // ground, switching its agent on and clearing the mark must therefore not depend on the
        // routine reaching its end.
        specials->StopAllRoutines();
        Engine::Step(FRAME);
        EXPECT_TRUE(Agent()->IsEnabled()) << SpecialAttackTypeName(type);
        EXPECT_NEAR(BossObject().Position().y, 0.0f, 1e-4f);
        EXPECT_EQ(Inside().PendingSlam(), BossSpecialAttackSystem::NONE);
        EXPECT_EQ(Mark(), nullptr);
        Afresh();
    }
}

TEST_F(MeleeSpecials, ABossRemovedMidCastLeavesNoMarkAndStrikesNoMore) {
    for (SpecialAttackType type : {SpecialAttackType::Slash, SpecialAttackType::Charge, SpecialAttackType::Slam,
                                   SpecialAttackType::SelfAOE, SpecialAttackType::Detonation}) {
        PutHero(Off(0, 3));
        Cast(Record(type));
        // Early enough that none of the five has struck yet, with the hero at 3 m, where each
        // would.
        Play(0.3);
        ASSERT_NE(Mark(), nullptr) << SpecialAttackTypeName(type);
        Destroy(BossObject(), 0.0);
        Engine::Step(FRAME);
        EXPECT_EQ(Mark(), nullptr) << SpecialAttackTypeName(type) << ": gone with it, not at its time";
        // Runs past the three-second time-outs of the slam and the self burst, so a strike that
        // outlived the boss would be counted.
        Play(4.0);
        EXPECT_EQ(hits, 0) << SpecialAttackTypeName(type);
        Afresh();
    }
}

} // namespace
} // namespace ostras
