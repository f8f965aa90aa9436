/*
 * Drives the boss's soul drain through whole casts, then flies a lone soul without any cast. The
 * fixture loads the effects, counts hits and gives the boss an animator, so a test can follow one
 * channel through the damage dealt, the animator's bool, the ground mark and the souls in flight.
 * Tests move game time in measured slices, and the checks sit just before and just after the
 * moment something is due. A boss has to be built before a cast is forced, and tests that need a
 * fresh world shut the engine down and run the set-up again.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Clip.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/render/GroundWarning.h"
#include "engine/scene/World.h"
#include "game/skills/scythe/SoulDrainProjectile.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

/// A boss at the origin, the hero 6 m ahead, and an animator on a main-map boss that knows the channel's bool.
class SoulDrain : public SpecialFixture {
protected:
    // The base set-up comes first because the steps after it work on its world and hero. Two tests
    // also call this by hand after Engine::Shutdown, so whatever a drain test relies on has to be
    // set here and not in a constructor.
    void SetUp() override {
        SpecialFixture::SetUp();
        ASSERT_TRUE(Effects::Load(Content::Root()));
        CountHits();
        PutHero({0.0f, 0.0f, 6.0f});
    }

    // The three names double as search keys: the tests look up the spawned hit and absorb effects
    // by the same strings, so a rename here has to be made there too.
    static BossSpecialAttackConfig Drain() {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::SoulDrain);
        cfg.soulDrainProjectilePrefab = "boss_soul_drain_projectile";
        cfg.soulDrainHitVFX = "boss_soul_drain_hit";
        cfg.soulDrainAbsorbVFX = "boss_soul_drain_absorb";
        return cfg;
    }

    /// A main-map boss, or a dungeon body.
    BossSpecialAttackSystem& Boss(const BossSpecialAttackConfig& cfg = Drain(), bool dungeon = false) {
        BossSpecialAttackSystem& system = StillBoss(cfg, dungeon);
        ControllerSpec wiring;
        wiring.bools["SoulDrain"] = false;
        wiring.states.push_back({.name = "Idle", .clip = "idle"});
        // The clip lookup answers any name with the fixture's own clip, so the controller builds
        // without animation files.
        auto built = AnimatorController::Build("drainer", wiring, [this](std::string_view) { return &_idle; });
        EXPECT_TRUE(built) << built.error;
        // The controller is moved into the member before the animator gets its address; the local
        // result is gone once this method returns.
        _controller = std::move(*built);
        // The dungeon body made here has no figure.
        Animator* anim = system.Owner().GetInChildren<Animator>();
        EXPECT_EQ(anim == nullptr, dungeon);
        if (anim) anim->SetController(&_controller);
        return system;
    }

    // Without an animator this is false, so on a dungeon body it reads false even in the middle of
    // a drain.
    bool Channelling() const {
        const Animator* anim = specials->Owner().GetInChildren<Animator>();
        return anim && anim->GetBool("SoulDrain");
    }
    static int Souls() { return static_cast<int>(World::FindAll<SoulDrainProjectile>().size()); }
    static int Marks() { return static_cast<int>(World::FindAll<GroundWarning>().size()); }

private:
    // Declared before the controller, so the clip is built first and destroyed last, and the
    // address handed out by the lookup outlives the controller.
    Clip _idle{"idle", 1.0f, true};
    AnimatorController _controller;
};

TEST_F(SoulDrain, HitsEveryHalfSecondForFiveSecondsWhileSoulsFlyBackToTheBoss) {
    Boss();
    // Turned a quarter away from the hero first, so that facing forward after the cast can only
    // come from the cast's own turn.
    specials->Owner().SetRotation(LookRotation({1.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SoulDrain));
    EXPECT_NEAR(Angle(specials->Owner().Forward(), FORWARD), 0.0f, 0.5f) << "turned to the hero";
    EXPECT_TRUE(Channelling());
    ASSERT_EQ(Marks(), 1) << "the reach is marked before the first hit";
    EXPECT_NEAR(World::FindFirst<GroundWarning>()->radius, 18.0f, 1e-4f);

    // The checks straddle the first hit at 0.5 s: none by 0.45 s, one by 0.55 s.
    Play(0.45);
    EXPECT_EQ(hits, 0);
    Play(0.1);
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(HeroLost(), 100.0f, 10.0f) << "about the boss's attack, against no defence";
    EXPECT_EQ(Souls(), 1);
    EXPECT_NE(World::Find("boss_soul_drain_hit"), nullptr);

    // A soul at 8 m/s leaves the hero's chest 6 m away and flares within 0.5 m of the boss's, 0.69 s later.
    Play(0.6);
    EXPECT_EQ(World::Find("boss_soul_drain_absorb"), nullptr);
    Play(0.1);
    EXPECT_NE(World::Find("boss_soul_drain_absorb"), nullptr);

    // This brings the clock to 4.95 s, just short of the tenth hit at 5.0 s, which is why the cast
    // must still be running here and over 0.2 s later.
    Play(3.7);
    EXPECT_TRUE(specials->IsCasting()) << "the cast lasts the whole channel";
    EXPECT_TRUE(CastEnds(0.2));
    EXPECT_EQ(hits, 10);
    EXPECT_FALSE(Channelling());
    EXPECT_EQ(Marks(), 0);
}

TEST_F(SoulDrain, EndsEarlyWhenTheHeroLeavesItsReachOrFalls) {
    struct Case {
        const char* what;
        Vec3 stepTo;
        bool heroFalls;
        bool bossFalls;
        bool dungeon;
    };
    // The 17.9 m case is the only one that must keep draining; it guards against a reach that is
    // cut too short, as 18.5 m guards against one that is too long.
    for (auto [what, stepTo, heroFalls, bossFalls, dungeon] : {
             Case{"the hero steps beyond 18 m", {0.0f, 0.0f, 18.5f}, false, false, false},
             Case{"the hero steps to 17.9 m", {0.0f, 0.0f, 17.9f}, false, false, false},
             Case{"the hero falls", {0.0f, 0.0f, 6.0f}, true, false, false},
             Case{"the boss falls", {0.0f, 0.0f, 6.0f}, false, true, false},
             Case{"a dungeon body drains until the hero steps beyond 18 m", {0.0f, 0.0f, 18.5f}, false, false, true},
             Case{"a dungeon body falls", {0.0f, 0.0f, 6.0f}, false, true, true},
         }) {
        Boss(Drain(), dungeon);
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SoulDrain)) << what;
        // Hits fall at 0.5 s and 1.0 s, so two have landed and the third is still 0.3 s away when
        // the case's change is made.
        Play(1.2);
        EXPECT_EQ(hits, 2) << what;
        PutHero(stepTo);
        if (heroFalls) hero->stats.currentHP = 0.0f;
        if (bossFalls) KillBoss();
        const bool breaks = heroFalls || bossFalls || stepTo.z > 18.0f;
        Engine::Step(FRAME);
        Engine::Step(FRAME);
        // A fallen main-map boss is switched off at once, its cast with it.
        if (!bossFalls || dungeon) EXPECT_EQ(specials->IsCasting(), !breaks) << what;
        // Both dungeon cases break the drain, so the expected value is false there, which a body
        // without an animator also gives.
        EXPECT_EQ(Channelling(), !breaks) << what;
        // Souls already in the air may still land during the next 0.6 s, so the later count may
        // drop but must not rise.
        const int souls = Souls();
        Play(0.6);
        if (breaks) {
            EXPECT_EQ(hits, 2) << what << ": no further hit";
            EXPECT_LE(Souls(), souls) << what << ": no further soul";
            EXPECT_EQ(Marks(), 0) << what;
        } else {
            // About 1.8 s have passed by now: the hit at 1.5 s has landed and the one at 2.0 s has
            // not.
            EXPECT_EQ(hits, 3) << what;
        }
        // Engine and fixture start over, so no boss, soul or mark of one case is counted in the
        // next.
        Engine::Shutdown();
        SetUp();
    }
}

TEST_F(SoulDrain, AHitThatKillsTheHeroStillEndsTheChannel) {
    Boss();
    // Half of what one hit takes, so the first hit at 0.5 s kills the hero from inside the channel
    // itself.
    hero->stats.currentHP = 50.0f;
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SoulDrain));
    Play(0.6);
    EXPECT_TRUE(hero->IsDead());
    Play(0.1);
    EXPECT_FALSE(specials->IsCasting());
    EXPECT_FALSE(Channelling());
    EXPECT_EQ(Marks(), 0);
}

TEST_F(SoulDrain, ATickSlowerThanTheChannelNeverHitsAndNoSoulFliesWithoutALook) {
    BossSpecialAttackConfig slow = Drain();
    // The channel lasts 5 s, so a first hit due at 6 s never comes, yet the cast has to end by
    // itself.
    slow.soulDrainTickRate = 6.0f;
    Boss(slow);
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SoulDrain));
    EXPECT_TRUE(CastEnds(6.0));
    EXPECT_EQ(hits, 0);

    Engine::Shutdown();
    SetUp();
    BossSpecialAttackConfig plain = Drain();
    plain.soulDrainProjectilePrefab.clear();
    Boss(plain);
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::SoulDrain));
    Play(1.1);
    EXPECT_EQ(hits, 2) << "the hits land without souls";
    EXPECT_EQ(Souls(), 0);
}

/// The soul itself, flying to whatever drains it.
class Soul : public SoulDrain {
protected:
    static Ref<SoulDrainProjectile> SoulAt(Vec3 at, Ref<Object> caster, float speed) {
        return SoulDrainProjectile::Send("boss_soul_drain_projectile", at, caster, speed, "boss_soul_drain_absorb");
    }
};

// The chest is taken as 1 m above the caster's origin. From 4 m at 8 m/s the soul flies (4 - 0.5)
// / 8 = 0.44 s, between the checks at 0.3 s and 0.5 s. At speed 0 it never arrives and is gone
// after about 5 s without a flare.
TEST_F(Soul, FliesToItsCastersChestAndFlaresOnlyOnArrival) {
    struct Case {
        const char* what;
        Vec3 from;
        float speed;
        bool withCaster;
        double stillFlyingAt;
        double goneBy;
        bool flares;
    };
    Object& caster = Object::Create("Caster");
    for (auto [what, from, speed, withCaster, stillFlyingAt, goneBy, flares] : {
             Case{"from 4 m at 8 m/s", {0, 1, 4}, 8.0f, true, 0.3, 0.5, true},
             Case{"within reach of the chest", {0, 1.3f, 0}, 8.0f, true, 0.0, FRAME, true},
             Case{"at speed 0", {0, 1, 4}, 0.0f, true, 4.95, 5.05, false},
             Case{"without a caster", {0, 1, 4}, 8.0f, false, 0.0, FRAME, false},
         }) {
        Ref<SoulDrainProjectile> soul = SoulAt(from, withCaster ? Ref<Object>(&caster) : nullptr, speed);
        ASSERT_TRUE(soul) << what;
        if (stillFlyingAt > 0.0) {
            Play(stillFlyingAt);
            ASSERT_TRUE(soul) << what << ": still on its way";
            // A soul at speed 0 flies nowhere, so its facing is not checked.
            if (speed > 0.0f)
                EXPECT_NEAR(Angle(soul->Owner().Forward(), Normalized(UP - soul->Owner().Position())), 0.0f, 1.0f)
                    << what << ": faces where it flies";
            EXPECT_EQ(World::Find("boss_soul_drain_absorb"), nullptr) << what;
        }
        Play(goneBy - stillFlyingAt);
        EXPECT_FALSE(soul) << what;
        EXPECT_EQ(World::Find("boss_soul_drain_absorb") != nullptr, flares) << what;
        // The flare is found by name, so one left over would make the next case see an arrival
        // that never happened. The step after it lets the removal take effect.
        if (Object* flare = World::Find("boss_soul_drain_absorb")) Destroy(*flare);
        Engine::Step(FRAME);
    }

    // Added straight to an object, without Send, this soul has no caster and must go within a
    // frame.
    Ref<SoulDrainProjectile> unsent = &Object::Create("Unsent soul").Add<SoulDrainProjectile>();
    Engine::Step(FRAME);
    EXPECT_FALSE(unsent) << "a soul never sent has nowhere to fly";
}

} // namespace
} // namespace ostras
