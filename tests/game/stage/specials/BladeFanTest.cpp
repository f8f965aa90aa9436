/*
 * Takes a boss's blade fan through its stages and checks the blades at each: conjured and held
 * behind the boss, thrown in turn, turning to the hero, then flying as live homing shots. The
 * tests force the cast, send the two animation cues by hand and move time on with Play or
 * Engine::Step, then search the world for blades. A blade is armed once its EnemyProjectile is
 * enabled. Most time checks sit between two of the fan's deadlines, so changing its stagger, turn
 * or waits means working them out again.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/GroundWarning.h"
#include "engine/scene/World.h"
#include "game/stage/EnemyProjectile.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

// Blades and UnarmedBlades pick out the fan by this object name, so it has to match the name the
// special gives its blades. If the two differ, the counts drop to zero and checks for an empty
// world pass for the wrong reason.
constexpr const char* BLADE = "Boss blade";

/// A boss at the origin facing +Z, with the hero 10 m ahead, that only casts its fan.
class BladeFan : public SpecialFixture {
protected:
    // Also called from inside tests, after Engine::Shutdown, to start each case in a fresh world.
    // The hit count has to start again from zero here, because the cases compare hits with a
    // figure of their own.
    void SetUp() override {
        SpecialFixture::SetUp();
        ASSERT_TRUE(Effects::Load(Content::Root()));
        CountHits();
        PutHero({0.0f, 0.0f, 10.0f});
    }

    /// The boss's content, with a fixed turn so that the blades' times are known.
    static BossSpecialAttackConfig Fan() {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::BladeFan);
        cfg.bladeFanProjectile = "boss_blade_fan_projectile";
        cfg.bladeFanSummonVFX = "boss_blade_fan_summon";
        cfg.bladeFanBackdashVFX = "boss_blade_fan_backdash";
        cfg.bladeFanHitVFX = "boss_blade_fan_hit";
        // With no variance each turn takes exactly 0.45 s. The checks that one blade is armed
        // while the next is not depend on this, as only 0.08 s lies between them.
        cfg.bladeFanVariance = 0.0f;
        return cfg;
    }

    BossSpecialAttackSystem& Boss(const BossSpecialAttackConfig& cfg = Fan(), bool dungeon = false) {
        return StillBoss(cfg, dungeon);
    }

    void Cue(const char* event) { specials->Owner().SendMessage(event); }

    /// Every blade in the world, held or thrown, in the order they were conjured.
    static std::vector<Object*> Blades() {
        // Gives a snapshot: the list doesn't change as blades are conjured or go, so tests call
        // this again after time has passed. Tests that index the result rely on blades[0] being
        // the first to leave and blades[7] the last. Doomed objects are left out, so a blade stops
        // counting as soon as it is marked for removal.
        std::vector<Object*> found;
        for (EnemyProjectile* shot : World::FindAll<EnemyProjectile>())
            if (shot->Owner().name == BLADE && !shot->Owner().IsDoomed()) found.push_back(&shot->Owner());
        return found;
    }
    /// The blades that are not yet live shots: held, waiting their turn or turning.
    static int UnarmedBlades() {
        // A blade carries its EnemyProjectile from the start, but disabled, and the search finds
        // disabled components too. That makes IsEnabled the test for whether a blade has finished
        // its turn.
        int unarmed = 0;
        for (EnemyProjectile* shot : World::FindAll<EnemyProjectile>())
            if (shot->Owner().name == BLADE && !shot->Owner().IsDoomed() && !shot->IsEnabled()) ++unarmed;
        return unarmed;
    }
};

TEST_F(BladeFan, HoldsTheFanBehindTheBossOnItsCueAndThrowsItAtTheHeroOnTheNext) {
    ASSERT_TRUE(Sounds::Load(Content::Root()));
    BossSpecialAttackConfig cfg = Fan();
    cfg.hitSFX = "boss_blade_fan_hit";
    Boss(cfg);
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan));
    Play(0.2);
    EXPECT_TRUE(Blades().empty()) << "nothing before the summoning cue";
    Cue("OnBladeFanSummon");
    const std::vector<Object*> blades = Blades();
    ASSERT_EQ(blades.size(), 8u);

    // Around the boss's back (yaw 180), 1.6 m out and 2 m up, leaning 25 degrees out of the upright.
    const float yaws[] = {-80.0f, -57.14f, -34.29f, -11.43f, 11.43f, 34.29f, 57.14f, 80.0f};
    for (size_t i = 0; i < blades.size(); ++i) {
        // The boss stands at the origin here, so a blade's world position is also its offset from
        // the boss.
        const Vec3 offset = blades[i]->Position();
        EXPECT_NEAR(offset.y, 2.0f, 1e-3f) << i;
        EXPECT_NEAR(Length(Flat(offset)), 1.6f, 1e-3f) << i;
        // The eight blades share an arc of 160 degrees, which leaves seven gaps of 160 / 7 = 22.86
        // degrees: -80, -57.14, -34.29 and so on up to 80.
        EXPECT_NEAR(DeltaAngle(180.0f, YawOf(Flat(offset))), yaws[i], 0.02f) << i;
        EXPECT_NEAR(Angle(blades[i]->Forward(), UP), 25.0f, 0.05f) << i;
        EXPECT_EQ(blades[i]->Parent(), &specials->Owner()) << "held, it follows the boss";
    }
    EXPECT_NE(World::Find("boss_blade_fan_summon"), nullptr);

    specials->Owner().SetPosition({3.0f, 0.0f, 0.0f});
    // No frame runs after the boss moves, so the blade can only have followed as its child. Blade
    // 0 sits at yaw 180 - 80 = 100 degrees, and sin 100 equals sin 80, which puts it about 1.58 m
    // to the +X side.
    EXPECT_NEAR(blades[0]->Position().x - 3.0f, 1.6f * std::sin(80.0f * DEG_TO_RAD), 1e-3f);
    Play(1.0);
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f) << "held blades neither fly nor hurt";
    EXPECT_TRUE(specials->IsCasting());

    Cue("OnBladeFanRelease");
    for (Object* blade : Blades()) EXPECT_EQ(blade->Parent(), nullptr) << "thrown, it leaves the boss";
    const GroundWarning* mark = World::FindFirst<GroundWarning>();
    ASSERT_NE(mark, nullptr) << "where the blades meet is marked as they turn";
    EXPECT_FLOAT_EQ(mark->radius, EnemyProjectile::HOMING_REACH);
    // The hero moves after the mark was placed, and no frame runs before the check, so the mark
    // has to go along with the hero at once.
    PutHero({1.0f, 0.0f, 10.0f});
    EXPECT_NEAR(Distance(Flat(mark->Owner().Position()), {1.0f, 0.0f, 10.0f}), 0.0f, 1e-3f) << "under the hero";
    EXPECT_TRUE(CastEnds(0.1)) << "the cast ends with the throw; the blades fly on by themselves";
    const AudioSource* ears = hero->Owner().Get<AudioSource>();
    ASSERT_NE(ears, nullptr);
    EXPECT_FALSE(ears->IsPlaying());
    // Stops on the frame of the first hit, so that the sound is checked while it plays; the longer
    // Play below could outlast it. The limit of 120 frames keeps a fan that never hits from
    // looping forever.
    for (int frame = 0; frame < 120 && hits == 0; ++frame) Engine::Step(FRAME);
    EXPECT_TRUE(ears->IsPlaying()) << "the blade's hit is heard";
    Play(2.0);
    EXPECT_EQ(hits, 8);
    EXPECT_NEAR(HeroLost(), 8 * 100.0f, 8 * 10.0f) << "each about the boss's attack, against no defence";
    EXPECT_TRUE(Blades().empty());
}

TEST_F(BladeFan, TimesOutWithAWarningWhenTheClipLacksItsCues) {
    log::Recording log;
    Boss();
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan));
    // The two waits run one after the other. At 1.4 s the summoning wait of 1.5 s is still open,
    // and at 1.6 s it is over. The release wait of 3 s then ends at about 4.5 s, so the blades are
    // still held at 4.4 s and thrown by 4.7 s.
    Play(1.4);
    EXPECT_TRUE(Blades().empty());
    Play(0.2);
    EXPECT_EQ(Blades().size(), 8u) << "conjured once the summoning wait of 1.5 s is out";
    EXPECT_EQ(log.Count("OnBladeFanSummon never arrived within 1.5s"), 1);
    Play(2.8);
    EXPECT_EQ(UnarmedBlades(), 8) << "still held";
    EXPECT_TRUE(specials->IsCasting());
    Play(0.3);
    EXPECT_EQ(log.Count("OnBladeFanRelease never arrived within 3s of the summon"), 1);
    EXPECT_FALSE(specials->IsCasting());
    for (Object* blade : Blades()) EXPECT_EQ(blade->Parent(), nullptr);
    Play(2.0);
    EXPECT_EQ(hits, 8);
}

TEST_F(BladeFan, AReleaseCueBeforeTheSummoningConjuresAndThrowsOnOneFrameAndLaterCuesDoNothing) {
    log::Recording log;
    Boss();
    Cue("OnBladeFanSummon");
    Cue("OnBladeFanRelease");
    EXPECT_TRUE(Blades().empty()) << "cues with no fan pending";
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan));
    Cue("OnBladeFanRelease");
    // The recording also covers the release cue sent before the cast, so a count of one shows that
    // a cue with no fan pending doesn't give this warning.
    EXPECT_EQ(log.Count("OnBladeFanRelease fired before OnBladeFanSummon"), 1);
    const std::vector<Object*> blades = Blades();
    ASSERT_EQ(blades.size(), 8u);
    for (Object* blade : blades) EXPECT_EQ(blade->Parent(), nullptr);
    Cue("OnBladeFanSummon");
    Cue("OnBladeFanRelease");
    EXPECT_EQ(Blades().size(), 8u) << "a thrown fan is not conjured again";
    EXPECT_TRUE(CastEnds(0.1));
}

TEST_F(BladeFan, FewerThanTwoBladesMakeOneStraightBehindTheBoss) {
    // One blade has no gaps to share the arc between, so it goes to the middle, at yaw 180: 1.6 m
    // along -Z and 2 m up. Zero and negative counts are raised to one.
    for (int count : {1, 0, -3}) {
        BossSpecialAttackConfig cfg = Fan();
        cfg.bladeFanCount = count;
        Boss(cfg);
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan));
        Cue("OnBladeFanSummon");
        const std::vector<Object*> blades = Blades();
        ASSERT_EQ(blades.size(), 1u) << count;
        EXPECT_NEAR(Distance(blades[0]->Position(), {0.0f, 2.0f, -1.6f}), 0.0f, 1e-3f) << count;
        Engine::Shutdown();
        SetUp();
    }
}

TEST_F(BladeFan, ThrownBladesLeaveInTurnThenTurnToTheHeroBeforeTheyFly) {
    Boss();
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan));
    Cue("OnBladeFanSummon");
    Cue("OnBladeFanRelease");
    const std::vector<Object*> blades = Blades();
    ASSERT_EQ(blades.size(), 8u);
    const Vec3 firstAt = blades[0]->Position();
    const Vec3 lastAt = blades[7]->Position();
    Engine::Step(FRAME);
    EXPECT_GT(Distance(blades[0]->Position(), firstAt), 0.01f) << "the first drifts off at once";

    // The eighth waits 7 × 0.08 s.
    Play(0.5);
    // About 0.5 s after the throw the eighth blade still has to be where it was held, since it
    // leaves at 0.56 s. The next 0.1 s takes the clock past that.
    EXPECT_NEAR(Distance(blades[7]->Position(), lastAt), 0.0f, 1e-4f);
    Play(0.1);
    EXPECT_GT(Distance(blades[7]->Position(), lastAt), 0.01f);

    // At the end of its 0.45 s turn the first faces the hero's chest, and is a live shot.
    EXPECT_TRUE(blades[0]->Get<EnemyProjectile>()->IsEnabled());
    // The eighth leaves at 0.56 s and turns for 0.45 s, so it isn't armed until about 1.01 s. The
    // clock stands at little more than 0.6 s here.
    EXPECT_FALSE(blades[7]->Get<EnemyProjectile>()->IsEnabled());
    EXPECT_EQ(blades[0]->Get<EnemyProjectile>()->Mode(), ProjectileMode::Homing);
}

// A blade that is not yet a live shot goes with the boss, even one still waiting its turn to leave; one that
// already flies keeps flying.
TEST_F(BladeFan, TheBossesEndTakesEveryBladeNotYetArmed) {
    struct Case {
        const char* when;
        bool dungeon;
        bool thrown;
        bool destroyObject;
        int expectedHits;
    };
    for (auto [when, dungeon, thrown, destroyObject, expectedHits] : {
             Case{"held, killed", false, false, false, 0},
             Case{"held, removed", false, false, true, 0},
             // 0.5 s after the throw the first blade flies, six turn and the eighth waits its turn.
             Case{"thrown, killed", false, true, false, 1},
             Case{"thrown, removed", false, true, true, 1},
             Case{"held by a dungeon body, killed", true, false, false, 0},
             Case{"thrown by a dungeon body, killed", true, true, false, 1},
             Case{"thrown by a dungeon body, removed", true, true, true, 1},
         }) {
        Boss(Fan(), dungeon);
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan)) << when;
        Cue("OnBladeFanSummon");
        if (thrown) {
            Cue("OnBladeFanRelease");
            // 0.5 s falls between the first blade's arming at 0.45 s and the second's at 0.08 +
            // 0.45 = 0.53 s, so exactly one of the eight is live. A longer wait would arm more of
            // them and change the expected hits.
            Play(0.5);
            ASSERT_EQ(UnarmedBlades(), 7) << when;
        }
        if (destroyObject) {
            Destroy(specials->Owner());
        } else {
            KillBoss();
        }
        Engine::Step(FRAME);
        EXPECT_EQ(UnarmedBlades(), 0) << when;
        // The mark goes with the boss even in the cases where one blade is still on its way to the
        // hero.
        EXPECT_TRUE(World::FindAll<GroundWarning>().empty()) << when;
        EXPECT_EQ(Blades().size(), thrown ? 1u : 0u) << when;
        // Gives the one armed blade time to reach the hero, and would also show up any other blade
        // that had outlived the boss.
        Play(3.0);
        EXPECT_TRUE(Blades().empty()) << when;
        EXPECT_EQ(hits, expectedHits) << when;
        Engine::Shutdown();
        SetUp();
    }
}

TEST_F(BladeFan, AVarianceAboveOneTurnsForNoLessThanNothingAndNoMoreThanTwiceTheTurn) {
    BossSpecialAttackConfig cfg = Fan();
    cfg.bladeFanCount = 40;
    // Without a stagger all the blades begin to turn together, so the time at which each one arms
    // depends on its own turn alone.
    cfg.bladeFanStagger = 0.0f;
    cfg.bladeFanVariance = 1.5f;
    Boss(cfg);
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan));
    Cue("OnBladeFanSummon");
    Cue("OnBladeFanRelease");
    Engine::Step(FRAME);
    EXPECT_GT(UnarmedBlades(), 0);
    Play(0.45);
    EXPECT_LT(UnarmedBlades(), 40);
    // The clock is now just past 0.92 s, beyond the longest turn allowed, 2 × 0.45 = 0.9 s. A
    // variance of 1.5 applied in full would allow 2.5 × 0.45 = 1.125 s and could leave blades
    // still turning.
    Play(0.47);
    EXPECT_EQ(UnarmedBlades(), 0) << "every blade flies by twice the 0.45 s turn";
}

TEST_F(BladeFan, ACastStoppedBeforeItsThrowTakesItsFanWithIt) {
    Boss();
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan));
    Cue("OnBladeFanSummon");
    ASSERT_EQ(Blades().size(), 8u);
    // Ends the cast from outside, with neither a release cue nor a timeout, so the held blades and
    // the pending entry have to be cleared by the cast's own cleanup.
    specials->StopAllRoutines();
    Engine::Step(FRAME);
    EXPECT_TRUE(Blades().empty());
    EXPECT_EQ(Inside().PendingBladeFan(), BossSpecialAttackSystem::NONE) << "no fan is left pending";
}

TEST_F(BladeFan, BladesTurningWhenTheHeroIsGoneAreTakenAway) {
    Boss();
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan));
    Cue("OnBladeFanSummon");
    Cue("OnBladeFanRelease");
    Play(0.2);
    // At 0.2 s no blade is armed yet: the first is still turning and the last hasn't left. One
    // more second passes 1.01 s, when the last turn would have ended, so no blade may arm without
    // a living hero.
    hero->stats.currentHP = 0.0f;
    Play(1.0);
    EXPECT_TRUE(Blades().empty());
}

TEST_F(BladeFan, WithoutABladeThereIsNoCast) {
    log::Recording log;
    for (const char* look : {"", "no_such_blade"}) {
        BossSpecialAttackConfig cfg = Fan();
        cfg.bladeFanProjectile = look;
        Boss(cfg);
        // ForceCast still accepts the special. The missing blade only shows once the cast runs,
        // which then ends early and leaves no fan for the summoning cue to conjure.
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan));
        EXPECT_TRUE(CastEnds(0.1)) << look;
        Cue("OnBladeFanSummon");
        EXPECT_TRUE(Blades().empty()) << look;
        Engine::Shutdown();
        SetUp();
    }
    // The recording spans both cases, so two means one warning for each.
    EXPECT_EQ(log.Count("BladeFan has no blade prefab assigned."), 2);
}

/// Ground of the given half-width around the origin, for the dash.
class BladeFanDash : public BladeFan {
protected:
    static void Ground(float halfWidth) {
        auto& ground = Object::Create("Ground").Add<NavMeshSurface>();
        // The box is centred half a metre down and is one metre high, which puts its top at y = 0,
        // where the boss and the hero stand.
        ground.AddWalkable({0.0f, -0.5f, 0.0f}, {2.0f * halfWidth, 1.0f, 2.0f * halfWidth});
        ASSERT_TRUE(ground.Build());
    }
};

// The dash is 12 m long. With its back to the edge the boss has only 3 m behind it, from z = -17
// to -20, so it goes forward past the hero at -12 and stops at -5. Ground of half-width 3 has room
// for neither way. On the hero's own spot there is no direction away from them, and the boss goes
// straight back along -Z.
TEST_F(BladeFanDash, DashesAwayFromTheHeroOrPastThemWhenCorneredAndNotAtAllWhenBoxedIn) {
    struct Case {
        const char* what;
        float halfWidth;
        Vec3 boss;
        Vec3 hero;
        bool dashes;
        Vec3 end;
        bool dungeon;
    };
    for (auto [what, halfWidth, bossAt, heroAt, dashes, end, dungeon] : {
             Case{"open ground", 20.0f, {0, 0, 0}, {0, 0, 5}, true, {0, 0, -12}, false},
             Case{"back to the edge", 20.0f, {0, 0, -17}, {0, 0, -12}, true, {0, 0, -5}, false},
             Case{"boxed in", 3.0f, {0, 0, 0}, {0, 0, 1}, false, {0, 0, 0}, false},
             Case{"on the hero's spot", 20.0f, {0, 0, 0}, {0, 0, 0}, true, {0, 0, -12}, false},
             Case{"a dungeon body, back to the edge", 20.0f, {0, 0, -17}, {0, 0, -12}, true, {0, 0, -5}, true},
         }) {
        Ground(halfWidth);
        PutHero(heroAt);
        BossSpecialAttackConfig cfg = Fan();
        cfg.bladeFanBackdash = true;
        Boss(cfg, dungeon);
        specials->Owner().SetPosition(bossAt);
        Engine::Step(FRAME);
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::BladeFan)) << what;
        Play(0.1);
        if (dashes) {
            EXPECT_GT(Distance(specials->Owner().Position(), bossAt), 0.5f) << what << ": under way";
        }
        Play(0.3);
        const Vec3 at = specials->Owner().Position();
        EXPECT_NEAR(at.x, end.x, 0.05f) << what;
        EXPECT_NEAR(at.z, end.z, 0.05f) << what;
        EXPECT_EQ(World::Find("boss_blade_fan_backdash") != nullptr, dashes) << what;
        // The distance check keeps Normalized from being given a zero vector. In the cases that
        // dash, the gap at the end is 7 m or more.
        if (dashes && Distance(Flat(heroAt), Flat(at)) > 0.1f)
            EXPECT_NEAR(Angle(specials->Owner().Forward(), Normalized(Flat(heroAt - at))), 0.0f, 0.5f)
                << what << ": faces the hero";
        Cue("OnBladeFanSummon");
        EXPECT_EQ(Blades().size(), 8u) << what << ": the fan follows the dash";
        Engine::Shutdown();
        SetUp();
    }
}

} // namespace
} // namespace ostras
