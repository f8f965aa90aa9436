/*
 * Casts the area specials at a hero whose position the tests set by hand, and reads from the
 * health lost who was struck, when and how often. A blast or a zone waits after ForceCast for its
 * clip's event, which the tests raise themselves, or for its time-out, while auras and tethers
 * start without one. Effects are looked up by name and ground marks by type, so what is shown can
 * be held against where the damage falls. Cases that share a test clear away their boss or let
 * their effects run out first, since leftovers would spoil the next count.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/effects/Effect.h"
#include "engine/effects/Effects.h"
#include "engine/render/GroundWarning.h"
#include "engine/render/PrecisePose.h"
#include "engine/scene/World.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

/// The area specials on a boss without a host (attack 10, no crit), or on an idle main-map boss where the host's
/// bleed roll matters, with the shipped effects loaded so that every effect the records name is real.
class AreaSpecialsTest : public SpecialFixture {
protected:
    // A blow at multiplier 1 from a boss without a host, and so the unit in which Blows counts for
    // a statue.
    static constexpr float STATUE_ATTACK = BossSpecialAttackSystem::FALLBACK_ATTACK;

    void SetUp() override {
        SpecialFixture::SetUp();
        ASSERT_TRUE(Effects::Load(Content::Root()));
    }

    /// A record of the kind wearing this family's own effects.
    static BossSpecialAttackConfig AreaRecord(SpecialAttackType type) {
        // The effects of every kind are set whatever the type, since one special can use
        // another's: a blast that leaves a zone shows the hazard effects.
        BossSpecialAttackConfig cfg = Record(type);
        cfg.aoeCircleVFX = "boss_aoe_circle";
        cfg.aoeExplosionVFX = "boss_aoe_explosion";
        cfg.aoeHitVFX = "boss_aoe_hit";
        cfg.hazardCastVFX = "boss_hazard_cast";
        cfg.hazardZoneVFX = "boss_hazard_zone";
        cfg.hazardHitVFX = "boss_hazard_hit";
        cfg.auraVFX = "boss_aura";
        cfg.auraHitVFX = "boss_aura_hit";
        cfg.tetherAuraVFX = "boss_tether_aura";
        cfg.tetherHitVFX = "boss_tether_hit";
        cfg.tetherLeaveSafeVFX = "boss_tether_leave_safe";
        return cfg;
    }

    // Nothing hosts the specials here, so the attack falls back to STATUE_ATTACK.
    BossSpecialAttackSystem& Statue(BossSpecialAttackConfig cfg) {
        return Attach(Object::Create("Statue"), {std::move(cfg)});
    }

    BossSpecialAttackSystem& IdleStageBoss(BossSpecialAttackConfig cfg, float attack = 100.0f) {
        BossSpecialAttackSystem& system = StageBoss({std::move(cfg)}, attack);
        // With no range to detect the hero in, the boss does not join the fight, and the health
        // lost comes from the special alone.
        stageBoss->detectRange = 0.0f;
        return system;
    }

    void Cast(SpecialAttackType type) { ASSERT_TRUE(specials->ForceCast(type)); }

    /// Blows of about `each` that the hero took: every blow varies by 5 % at most.
    int Blows(float each) const { return static_cast<int>(std::lround(HeroLost() / each)); }

    // Finds the marks of the whole scene whoever laid them, so an exact count needs those of
    // earlier casts to be gone.
    static std::vector<GroundWarning*> Warnings() { return World::FindAll<GroundWarning>(); }

    // Health goes back to full because blows are worked out from the total lost; those of an
    // earlier case would otherwise be counted again.
    void ResetHero(Vec3 at) {
        hero->stats.currentHP = HERO_HP;
        PutHero(at);
    }
};

TEST_F(AreaSpecialsTest, TheBlastLandsWhereTheHeroStoodWhenTheClipStruck) {
    Statue(AreaRecord(SpecialAttackType::AOE));
    struct Case {
        float walk;
        int blows;
    };
    // The two walks lie either side of the default radius of 5 m.
    for (auto [walk, blows] : {Case{5.1f, 0}, {4.9f, 1}}) {
        ResetHero({0.0f, 0.0f, 8.0f});
        Cast(SpecialAttackType::AOE);
        Engine::Step(FRAME);
        EXPECT_TRUE(Shown("boss_aoe_circle").empty()) << "nothing shows before the clip's event";
        // The event fixes the aim at the hero's place of this moment, z = 8. Moving the hero
        // afterwards does not move the blast.
        specials->OnAOEHit();
        Engine::Step(FRAME);

        const std::vector<Object*> circle = Shown("boss_aoe_circle");
        ASSERT_EQ(circle.size(), 1u);
        EXPECT_NEAR(Distance(circle[0]->Position(), {0.0f, 0.0f, 8.0f}), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(circle[0]->localScale.x, 1.0f) << "10 m across at scale 1, and the circle is 10 m across";
        const std::vector<GroundWarning*> marks = Warnings();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->shape, WarningShape::Disc);
        EXPECT_FLOAT_EQ(marks[0]->radius, 5.0f);

        PutHero({walk, 0.0f, 8.0f});
        // This play and the one of 0.1 s below bracket the blast: no damage by 0.95 s, all of it
        // by 1.05 s.
        Play(0.95);
        EXPECT_FLOAT_EQ(HeroLost(), 0.0f) << "the warning shows for the whole delay";
        EXPECT_TRUE(Shown("boss_aoe_explosion").empty());
        Play(0.1);
        EXPECT_EQ(Blows(STATUE_ATTACK), blows) << walk << " m from where it was aimed";
        EXPECT_EQ(Shown("boss_aoe_explosion").size(), 1u);
        EXPECT_TRUE(CastEnds(0.1));
        // Long enough for both effects to run out, so that the next case again counts a single
        // circle.
        Play(2.0);
        EXPECT_TRUE(Shown("boss_aoe_circle").empty());
        EXPECT_TRUE(Shown("boss_aoe_explosion").empty());
    }
}

TEST_F(AreaSpecialsTest, AnAOEWithoutItsClipEventFiresAtItsTimeoutWithAWarning) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::AOE);
    // The plays of 0.4 s and 0.2 s below fall either side of this time-out.
    cfg.aoeWindupTimeout = 0.5f;
    cfg.aoeRadius = 3.0f;
    cfg.animTrigger = "Stomp";
    // The logged text quotes the object's name, the time-out and the trigger, so the expected
    // message depends on all three.
    Statue(cfg);
    PutHero({0.0f, 0.0f, 4.0f});
    log::Recording log;
    Cast(SpecialAttackType::AOE);
    Play(0.4);
    // PendingAOE holds the index of the record that waits for its event; 0 is the only record
    // here, and NONE means that nothing waits.
    EXPECT_EQ(Inside().PendingAOE(), 0) << "still waiting for the clip";
    Play(0.2);
    EXPECT_EQ(Inside().PendingAOE(), BossSpecialAttackSystem::NONE);
    EXPECT_EQ(log.Count("[BossSpecial] Statue: OnAOEHit did not fire within 0.5s on the 'Stomp' clip. Either the event "
                        "is missing from the clip or the clip is longer than the timeout. Firing the AOE anyway."),
              1);
    ASSERT_EQ(Shown("boss_aoe_circle").size(), 1u);
    // The circle is 10 m across at scale 1, so a radius of 3 m needs 6 / 10 = 0.6.
    EXPECT_FLOAT_EQ(Shown("boss_aoe_circle")[0]->localScale.x, 0.6f);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_FLOAT_EQ(Warnings()[0]->radius, 3.0f);
    // The blast's own delay starts when the time-out fires, not at the cast, so a further second
    // is needed.
    Play(1.0);
    EXPECT_EQ(Blows(STATUE_ATTACK), 1);
}

TEST_F(AreaSpecialsTest, ABlastShownAtTheCastIsNotShownAgainWhenItLands) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::AOE);
    cfg.aoeVFXAtCast = true;
    Statue(cfg);
    PutHero({0.0f, 0.0f, 8.0f});
    Cast(SpecialAttackType::AOE);
    // The general event serves a waiting blast just as OnAOEHit does.
    specials->OnSpecialHitEvent();
    Engine::Step(FRAME);
    EXPECT_EQ(Shown("boss_aoe_circle").size(), 1u);
    EXPECT_EQ(Shown("boss_aoe_explosion").size(), 1u) << "together with the circle";
    Play(1.1);
    EXPECT_EQ(Shown("boss_aoe_explosion").size(), 1u) << "nothing more at the blast";
    // Only the effect was brought forward; the damage still comes after the delay.
    EXPECT_EQ(Blows(STATUE_ATTACK), 1);
}

TEST_F(AreaSpecialsTest, ABlastCanKnockTheHeroBackAndLeaveAZoneWhereItLanded) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::AOE);
    cfg.aoeKnockBack = true;
    cfg.aoeLeavesHazard = true;
    // Raises the zone's ticks to 20 and leaves the blast at 10, so the two can be told apart.
    cfg.hazardDamageMultiplier = 2.0f;
    Statue(cfg);
    PutHero({0.0f, 0.0f, 8.0f});
    Cast(SpecialAttackType::AOE);
    specials->OnAOEHit();
    Engine::Step(FRAME);
    // One metre off the aim: still inside the blast, yet far enough to show that the zone is laid
    // at the aim and not under the hero.
    PutHero({0.0f, 0.0f, 9.0f});
    Play(1.0);
    ASSERT_EQ(Blows(STATUE_ATTACK), 1);
    EXPECT_TRUE(hero->IsInputLocked()) << "knocked back";
    ASSERT_EQ(Shown("boss_hazard_zone").size(), 1u);
    EXPECT_NEAR(Distance(Shown("boss_hazard_zone")[0]->Position(), {0.0f, 0.0f, 8.0f}), 0.0f, 1e-4f);
    // 4 m from the zone's centre, outside its radius of 3 m.
    PutHero({0.0f, 0.0f, 12.0f});
    Play(1.2);
    EXPECT_EQ(Blows(STATUE_ATTACK), 1) << "the zone's first tick found the hero out of it";

    // Back into the zone, whose ticks are the attack × 1 × 2.
    ResetHero({0.0f, 0.0f, 8.0f});
    // The zone is a little over a second old here, so these two seconds take in its second and
    // third ticks.
    Play(2.0);
    EXPECT_EQ(Blows(STATUE_ATTACK * 2.0f), 2) << "the zone's last two ticks";
}

TEST_F(AreaSpecialsTest, AZoneTicksOncePerTickRateUnderTheHeroAndStepsOutOfItAreSpared) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::GroundHazard);
    cfg.hazardDamageMultiplier = 3.0f;
    cfg.damageMultiplier = 2.0f;
    Statue(cfg);
    // Both multipliers apply to a tick: 10 × 2 × 3 = 60.
    const float tick = STATUE_ATTACK * 6.0f;
    struct Case {
        double leaveAfter;
        int ticks;
    };
    // The first tick comes a full tick rate after the zone appears, so leaving after 0.5 s costs
    // nothing, leaving after 1.5 s costs one tick, and staying costs all three.
    for (auto [leaveAfter, ticks] : {Case{4.0, 3}, {1.5, 1}, {0.5, 0}}) {
        ResetHero({3.0f, 0.0f, 3.0f});
        Cast(SpecialAttackType::GroundHazard);
        specials->OnGroundHazardHit();
        EXPECT_EQ(Shown("boss_hazard_cast").size(), 1u);
        ASSERT_EQ(Shown("boss_hazard_zone").size(), 1u);
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_FLOAT_EQ(Warnings()[0]->radius, 3.0f);
        EXPECT_TRUE(CastEnds(0.1)) << "the event ends the cast; the zone goes on";
        Play(leaveAfter);
        // 3.1 m from the centre, just outside the radius.
        PutHero({3.0f, 0.0f, 6.1f});
        // Fills each case up to the same 4.5 s, so the zone is equally old whenever its end is
        // checked.
        Play(4.5 - leaveAfter);
        EXPECT_EQ(Blows(tick), ticks) << "out after " << leaveAfter << " s";
        EXPECT_TRUE(Shown("boss_hazard_zone").empty()) << "gone half a second after its duration";
        EXPECT_TRUE(Warnings().empty());
    }
}

TEST_F(AreaSpecialsTest, AFrameLongerThanTheTickRateStillTicksOnce) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::GroundHazard);
    // Several ticks would fall due within one frame of 0.35 s; the zone gives one and does not
    // catch up.
    cfg.hazardTickRate = 0.1f;
    cfg.hazardDuration = 1.0f;
    Statue(cfg);
    PutHero({0.0f, 0.0f, 5.0f});
    Cast(SpecialAttackType::GroundHazard);
    specials->OnGroundHazardHit();
    // Frames of 0.35 s: elapsed 0.35, 0.7, 1.05 before the zone sees its duration out, one tick each.
    for (int i = 0; i < 6; ++i) Engine::Step(0.35);
    // Six frames last 2.1 s, about twice the zone's duration, so the count is final: 3, where a
    // tick every 0.1 s would have given about ten.
    EXPECT_EQ(Blows(STATUE_ATTACK), 3);
}

TEST_F(AreaSpecialsTest, AHazardWithoutItsClipEventResolvesAfterThreeSecondsSilently) {
    Statue(AreaRecord(SpecialAttackType::GroundHazard));
    PutHero({0.0f, 0.0f, 5.0f});
    log::Recording log;
    Cast(SpecialAttackType::GroundHazard);
    Play(2.9);
    EXPECT_TRUE(specials->IsCasting());
    EXPECT_TRUE(Shown("boss_hazard_zone").empty());
    // Carries the cast from 2.9 s to 3.1 s, past the time-out.
    Play(0.2);
    EXPECT_FALSE(specials->IsCasting());
    EXPECT_EQ(Shown("boss_hazard_zone").size(), 1u);
    // Unlike the blast, a hazard that misses its event logs no warning.
    EXPECT_EQ(log.Count(log::Level::Warning), 0);
    // A late event finds nothing pending.
    specials->OnGroundHazardHit();
    EXPECT_EQ(Shown("boss_hazard_zone").size(), 1u);
}

TEST_F(AreaSpecialsTest, AHazardWithoutAHeroDoesNothing) {
    Statue(AreaRecord(SpecialAttackType::GroundHazard));
    Destroy(hero->Owner());
    // A step lets the destruction take effect before the cast looks for a hero.
    Engine::Step(FRAME);
    Cast(SpecialAttackType::GroundHazard);
    // The cast is accepted, since Cast asserts that, but ends at once with nothing left waiting.
    EXPECT_FALSE(specials->IsCasting());
    EXPECT_EQ(Inside().PendingHazard(), BossSpecialAttackSystem::NONE);
    // Runs past the three-second time-out to show that no zone is laid late either.
    Play(3.5);
    EXPECT_TRUE(Shown("boss_hazard_zone").empty());
}

TEST_F(AreaSpecialsTest, TheDefaultRingIsSealedAndSixZonesOfThreeOnTenLeaveGaps) {
    struct Case {
        int count;
        float ringRadius;
        /// Where the hero stands, on the ring between two zones.
        float heroAngle;
        // Each zone that covers the hero ticks for itself: two zones × three ticks = 6.
        int blowsBetween;
    };
    // Default: 8 zones of radius 3 on radius 6 overlap by 1.29 m, so no point of the ring is safe. Six of radius 3 on
    // radius 10 leave gaps of 4.47 m. Between two zones the hero stands 2 × r × sin(half the step) from
    // each: 2.34 m (inside both) on the default ring, 5.18 m (outside both) on the wider one.
    for (auto [count, ringRadius, heroAngle, blowsBetween] : {Case{8, 6.0f, 22.5f, 6}, {6, 10.0f, 30.0f, 0}}) {
        SCOPED_TRACE(count);
        BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::GroundHazardRing);
        cfg.ringCount = count;
        cfg.ringRadius = ringRadius;
        // Without the random turn, zone 0 lies straight ahead at 0 degrees and the places below
        // can be worked out.
        cfg.ringRandomOffset = false;
        // A zone laid under the hero would strike wherever he stands and hide the gap.
        cfg.ringIncludePlayerPos = false;
        Statue(cfg);
        // Half a step round the ring: 360 / 8 / 2 = 22.5 degrees, or 360 / 6 / 2 = 30.
        const Vec3 between = AngleAxis(heroAngle, UP) * FORWARD * ringRadius;
        ResetHero(between);
        Cast(SpecialAttackType::GroundHazardRing);
        specials->OnGroundHazardHit();
        const std::vector<Object*> zones = Shown("boss_hazard_zone");
        ASSERT_EQ(zones.size(), static_cast<size_t>(count));
        const float step = 360.0f / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const Vec3 expected = AngleAxis(step * static_cast<float>(i), UP) * FORWARD * ringRadius;
            EXPECT_NEAR(Distance(zones[static_cast<size_t>(i)]->Position(), expected), 0.0f, 1e-3f) << "zone " << i;
        }
        EXPECT_EQ(Warnings().size(), static_cast<size_t>(count));
        Play(3.5);
        EXPECT_EQ(Blows(STATUE_ATTACK), blowsBetween);
        // The next case attaches a boss of its own, so this one goes first.
        Destroy(specials->Owner());
        Engine::Step(FRAME);
    }
}

TEST_F(AreaSpecialsTest, ARingAddsAZoneUnderTheHeroAndIsPlacedWithoutOne) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::GroundHazardRing);
    cfg.ringCount = 7;
    cfg.ringRadius = 12.0f;
    cfg.ringRandomOffset = false;
    Statue(cfg);
    PutHero({3.0f, 0.0f, 3.0f});
    Cast(SpecialAttackType::GroundHazardRing);
    specials->OnSpecialHitEvent();
    const std::vector<Object*> zones = Shown("boss_hazard_zone");
    ASSERT_EQ(zones.size(), 8u) << "one under the hero and seven on the ring";
    // The hero's zone comes first in the list, so the ring starts at index 1 and zones[7] is six
    // steps round.
    EXPECT_NEAR(Distance(zones[0]->Position(), {3.0f, 0.0f, 3.0f}), 0.0f, 1e-4f);
    // 360 / 7 apart, not 51 degrees: the last zone stands at 308.57 degrees.
    const Vec3 last = AngleAxis(360.0f / 7.0f * 6.0f, UP) * FORWARD * 12.0f;
    EXPECT_NEAR(Distance(zones[7]->Position(), last), 0.0f, 1e-3f);
    Play(4.0);
    // The hero is about 4.2 m from the centre, which leaves at least 7.7 m to a ring zone's
    // centre, well beyond its radius.
    EXPECT_EQ(Blows(STATUE_ATTACK), 3) << "the zone under the hero; the ring is 12 m out";

    // Without a hero the ring is still placed, on the time-out.
    Destroy(hero->Owner());
    Engine::Step(FRAME);
    Cast(SpecialAttackType::GroundHazardRing);
    Play(3.1);
    EXPECT_EQ(Shown("boss_hazard_zone").size(), 7u);
}

TEST_F(AreaSpecialsTest, ARingOfNoZonesPlacesOnlyTheOneUnderTheHero) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::GroundHazardRing);
    // A count below zero acts as none: the ring is empty, while the zone under the hero does not
    // depend on the count.
    cfg.ringCount = -2;
    Statue(cfg);
    PutHero({3.0f, 0.0f, 3.0f});
    Cast(SpecialAttackType::GroundHazardRing);
    specials->OnGroundHazardHit();
    ASSERT_EQ(Shown("boss_hazard_zone").size(), 1u);
    EXPECT_NEAR(Distance(Shown("boss_hazard_zone")[0]->Position(), {3.0f, 0.0f, 3.0f}), 0.0f, 1e-4f);
}

TEST_F(AreaSpecialsTest, AnAuraTravelsWithTheBossAndRollsItsBleed) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::Aura);
    cfg.auraRadius = 3.0f;
    cfg.auraDuration = 4.0f;
    cfg.auraAppliesBleed = true;
    IdleStageBoss(cfg);
    // The roll uses the host's own bleed, which is why this test needs a stage boss; a chance of 1
    // makes it certain.
    stageBoss->onHitBleed.chance = 1.0f;
    PutHero({0.0f, 0.0f, 10.0f});
    Cast(SpecialAttackType::Aura);
    Engine::Step(FRAME);
    Engine::Step(FRAME);
    EXPECT_FALSE(specials->IsCasting()) << "the cast ends after a frame; the aura goes on";
    EXPECT_NE(stageBoss->Owner().FindDeep("boss_aura"), nullptr) << "the aura's effect rides on the boss";
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_FLOAT_EQ(Warnings()[0]->radius, 3.0f);

    // Ticks pass in this time, but the field reaches only 3 m.
    Play(1.5);
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f) << "10 m from the boss";
    // The boss walks up to the hero, carrying its field and its warning.
    stageBoss->Owner().SetPosition({0.0f, 0.0f, 8.0f});
    // The hero is now 2 m from the boss. One blow of 100 less 5 % is still at least 95, so a loss
    // above 90 proves a tick.
    Play(1.0);
    EXPECT_GT(HeroLost(), 90.0f);
    EXPECT_TRUE(hero->IsBleeding());
    EXPECT_NEAR(Distance(Warnings()[0]->Owner().Position(), {0.0f, 0.0f, 8.0f}), 0.0f, 1e-4f);
    // Brings the aura to about 4.5 s, past its duration of 4 s.
    Play(2.0);
    EXPECT_TRUE(Warnings().empty()) << "gone with the aura";
}

TEST_F(AreaSpecialsTest, AreaEffectsDrawAtTheSizeOfTheirWarningsOnALargeBoss) {
    struct Case {
        SpecialAttackType type;
        const char* effect;
    };
    // The aura rides on the boss, whose own size must not change the field's.
    for (auto [type, effect] : {Case{SpecialAttackType::AOE, "boss_aoe_circle"},
                                {SpecialAttackType::GroundHazard, "boss_hazard_zone"},
                                {SpecialAttackType::Aura, "boss_aura"}}) {
        SCOPED_TRACE(effect);
        BossSpecialAttackConfig cfg = AreaRecord(type);
        // All three radii are set alike, so one expected size serves whichever type is cast.
        cfg.aoeRadius = 3.0f;
        cfg.hazardRadius = 3.0f;
        cfg.auraRadius = 3.0f;
        IdleStageBoss(cfg);
        // A field that took on its carrier's size would be drawn 6 m in radius instead of 3.
        stageBoss->Owner().localScale = Vec3{2.0f, 2.0f, 2.0f};
        PutHero({0.0f, 0.0f, 8.0f});
        Cast(type);
        // Both events are raised for every type; one that finds nothing of its kind waiting has no
        // effect.
        specials->OnAOEHit();
        specials->OnGroundHazardHit();
        Engine::Step(FRAME);
        ASSERT_EQ(Warnings().size(), 1u);
        const GroundWarning& mark = *Warnings()[0];
        // Measures the radius as drawn, since the mark may sit under a scaled parent: a stored 1.5
        // under a scale of 2 counts as 3.
        EXPECT_NEAR(mark.radius * Length(PrecisePose::Of(mark.Owner()).basis[0]), 3.0f, 1e-4f);

        const std::vector<Object*> roots = Shown(effect);
        // The circle and the zone are found by Shown, while the aura rides on the boss and has to
        // be searched for beneath it.
        Object* shown = roots.empty() ? stageBoss->Owner().FindDeep(effect) : roots[0];
        ASSERT_NE(shown, nullptr);
        std::vector<Effect::ShapeView> shapes;
        shown->Get<Effect>()->CollectShapes(shapes);
        const auto disc = std::ranges::find(shapes, EffectShapeKind::Disc, &Effect::ShapeView::kind);
        ASSERT_NE(disc, shapes.end());
        EXPECT_NEAR(disc->radius, 3.0f, 1e-4f);
        Destroy(stageBoss->Owner());
        // The next case expects exactly one mark, so those that remain are removed along with the
        // boss.
        for (GroundWarning* left : Warnings()) Destroy(left->Owner());
        Engine::Step(FRAME);
    }
}

TEST_F(AreaSpecialsTest, ATetherPunishesTheBandBetweenItsRadiiOnly) {
    struct Case {
        float distance;
        int ticks;
        // Whether the cast finds the hero already in the band. That counts as leaving the safe
        // circle, while 31 m, beyond the outer radius, does not.
        bool leftSafe;
    };
    // Defaults: safe within 6 m and beyond 30 m; a tick every second of attack × 0.35 for 8 s.
    for (auto [distance, ticks, leftSafe] : {Case{10.0f, 3, true}, {5.0f, 0, false}, {31.0f, 0, false}}) {
        SCOPED_TRACE(distance);
        IdleStageBoss(AreaRecord(SpecialAttackType::TetherAura));
        ResetHero({0.0f, 0.0f, distance});
        Cast(SpecialAttackType::TetherAura);
        EXPECT_EQ(Shown("boss_tether_leave_safe").size(), leftSafe ? 1u : 0u) << "at once";
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_EQ(Warnings()[0]->shape, WarningShape::Ring);
        EXPECT_FLOAT_EQ(Warnings()[0]->innerRadius, 6.0f);
        EXPECT_FLOAT_EQ(Warnings()[0]->radius, 30.0f);
        // Just over three seconds of the eight, enough for the ticks at 1, 2 and 3 s.
        Play(3.05);
        // 100 × 0.35 = 35 a tick.
        EXPECT_EQ(Blows(100.0f * 0.35f), ticks);
        Destroy(specials->Owner());
        Engine::Step(FRAME);
    }
}

TEST_F(AreaSpecialsTest, LeavingTheSafeCircleShowsEachTime) {
    IdleStageBoss(AreaRecord(SpecialAttackType::TetherAura));
    PutHero({0.0f, 0.0f, 3.0f});
    Cast(SpecialAttackType::TetherAura);
    EXPECT_TRUE(Shown("boss_tether_leave_safe").empty());
    PutHero({0.0f, 0.0f, 8.0f});
    Engine::Step(FRAME);
    EXPECT_EQ(Shown("boss_tether_leave_safe").size(), 1u);
    Engine::Step(FRAME);
    EXPECT_EQ(Shown("boss_tether_leave_safe").size(), 1u) << "only on the frame the hero steps into the band";
    PutHero({0.0f, 0.0f, 3.0f});
    Engine::Step(FRAME);
    PutHero({0.0f, 0.0f, 8.0f});
    Engine::Step(FRAME);
    // The first effect is still showing, so the second time out brings the count to two.
    EXPECT_EQ(Shown("boss_tether_leave_safe").size(), 2u);
}

TEST_F(AreaSpecialsTest, ATetherWithAnEmptyBandWarnsAndDealsNothing) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::TetherAura);
    cfg.tetherInnerRadius = 12.0f;
    cfg.tetherOuterRadius = 12.0f;
    IdleStageBoss(cfg);
    // The warning names the boss by its object, so the name is fixed before the cast.
    stageBoss->Owner().name = "Warden";
    // Exactly 12 m, the one distance that a band from 12 to 12 could still contain.
    PutHero({0.0f, 0.0f, 12.0f});
    log::Recording log;
    Cast(SpecialAttackType::TetherAura);
    EXPECT_EQ(log.Count("[TetherAura] Warden: outer radius (12) is not greater than inner (12), so the ring is empty "
                        "and this special would never deal damage. Skipping."),
              1);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_NE(stageBoss->Owner().FindDeep("boss_tether_aura"), nullptr) << "the tether's own effect still shows";
    Play(3.0);
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f);
}

TEST_F(AreaSpecialsTest, MarksOfNoTimeAtAllStillGo) {
    BossSpecialAttackConfig aoe = AreaRecord(SpecialAttackType::AOE);
    // A delay of zero and durations of zero or less must count as run out, not as without end.
    aoe.aoeDelay = 0.0f;
    BossSpecialAttackConfig aura = AreaRecord(SpecialAttackType::Aura);
    aura.auraDuration = 0.0f;
    BossSpecialAttackConfig tether = AreaRecord(SpecialAttackType::TetherAura);
    tether.tetherDuration = -1.0f;
    BossSpecialAttackConfig hazard = AreaRecord(SpecialAttackType::GroundHazard);
    hazard.hazardDuration = -1.0f;
    // One boss carries all four records, and ForceCast picks among them by type.
    Attach(Object::Create("Statue"), {aoe, aura, tether, hazard});
    PutHero({0.0f, 0.0f, 8.0f});
    Cast(SpecialAttackType::AOE);
    specials->OnAOEHit();
    ASSERT_TRUE(CastEnds(0.2));
    EXPECT_EQ(Blows(STATUE_ATTACK), 1) << "the blast lands on the next frame";
    for (SpecialAttackType type : {SpecialAttackType::Aura, SpecialAttackType::TetherAura}) {
        Cast(type);
        ASSERT_TRUE(CastEnds(0.2));
    }
    Play(0.1);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(specials->Owner().FindDeep("boss_aura"), nullptr);
    EXPECT_EQ(specials->Owner().FindDeep("boss_tether_aura"), nullptr);

    Cast(SpecialAttackType::GroundHazard);
    specials->OnGroundHazardHit();
    Play(0.1);
    EXPECT_TRUE(Warnings().empty());
    Play(0.5);
    EXPECT_TRUE(Shown("boss_hazard_zone").empty()) << "a zone's effect outlives its mark by half a second only";
}

TEST_F(AreaSpecialsTest, ABlastThatEndsTheFightLeavesNoZoneTicking) {
    BossSpecialAttackConfig cfg = AreaRecord(SpecialAttackType::AOE);
    cfg.aoeKnockBack = true;
    cfg.aoeLeavesHazard = true;
    // A blow of about 10 × 1,000,000, so the hero falls to the first one.
    cfg.damageMultiplier = 1e6f;
    Statue(cfg);
    // As a fight does when its hero falls: every routine of the boss's specials stops.
    int deaths = 0;
    // The blast itself causes the death that stops the routines, so a zone it leaves at that same
    // moment must stop as well.
    hero->OnPlayerDied.Subscribe(specials.Get(), [this, &deaths] {
        ++deaths;
        specials->StopAllRoutines();
    });
    // Short enough that the hero is back on his feet while a zone left by the blast would still be
    // ticking.
    hero->respawnDelay = 0.5f;
    PutHero({0.0f, 0.0f, 4.0f});
    Cast(SpecialAttackType::AOE);
    specials->OnAOEHit();
    Play(1.1);
    EXPECT_EQ(deaths, 1);
    Play(0.5);
    ASSERT_FALSE(hero->IsDead()) << "back again";
    // Back to the spot where the blast landed. A tick there would carry the same millionfold
    // damage and raise deaths to 2.
    PutHero({0.0f, 0.0f, 4.0f});
    Play(3.0);
    EXPECT_EQ(deaths, 1) << "the zone the blast left stopped with the fight";
}

} // namespace
} // namespace ostras
