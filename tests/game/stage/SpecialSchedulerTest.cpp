/*
 * Drives a boss's special-attack scheduler on a running stage and checks which record it casts,
 * when it may cast, from what distance, and what it logs. A test usually places the hero, then
 * makes a boss either from bare records with StageBoss or from a content kind with ContentBoss,
 * and works through the shared specials pointer, which must refer to a boss before CastNext or
 * ResetCooldowns is called. Time moves only when a test asks for it, so cooldowns are checked by
 * playing a known number of seconds. Casts are recognised by their traces: a raised cooldown
 * timer, the rotation's next index, or the reach of the next attack row.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Clip.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

constexpr int NONE = BossSpecialAttackSystem::NONE;
/// Beyond every boss's detect range, so that its own brain casts nothing while a test drives the scheduler.
constexpr Vec3 FAR_AWAY{0.0f, 0.0f, 50.0f};

// GoogleTest builds a new fixture for each TEST_F, so nothing set on a boss or its records carries
// over to another test. Within one test, a later ContentBoss call repoints stageBoss and specials
// at the new boss.
class SpecialSchedulerTest : public SpecialFixture {
protected:
    /// A kind that on the main map ends at once and does nothing, so that casts follow each other without waiting.
    static BossSpecialAttackConfig Instant(float cooldown, SpecialPhase phase = SpecialPhase::Always) {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::MirrorImage);
        cfg.cooldown = cooldown;
        cfg.phase = phase;
        return cfg;
    }

    /// A boss of the ladder made from its content, with these specials and two attack rows of reach 2 and 3, so
    /// that which row it uses next tells whether it made an ordinary attack.
    EnemyAI& ContentBoss(BossSpecialSettings settings) {
        auto kind = Kind(true);
        kind->attackRange = 2.0f;
        // The first row gives no reach of its own and takes the kind's 2. NextAttackRange
        // therefore reads 2 before any swing, 3 after one, and 2 again after two.
        kind->prefab.bossAttacks = {BossAttackConfig{.triggerName = "Attack1"},
                                    BossAttackConfig{.triggerName = "Attack2", .attackRange = 3.0f}};
        kind->prefab.specials = std::move(settings);
        // The kind must be complete before this call, since the boss takes its rows and specials
        // from it as it is made.
        EnemyAI& boss = Enemy(kind);
        stageBoss = &boss;
        // This is null for a kind without specials, so the tests that go on to use specials pass
        // at least one record.
        specials = boss.Specials();
        return boss;
    }

    /// Starts the rotation's pick and lets it end; the index of the record it cast, or NONE.
    int CastNext() {
        std::vector<float> before;
        for (const BossSpecialAttackConfig& cfg : specials->specialAttacks) before.push_back(cfg.cooldownTimer);
        if (!specials->TryExecuteSpecial()) return NONE;
        int cast = NONE;
        for (size_t i = 0; i < before.size(); ++i)
            if (specials->specialAttacks[i].cooldownTimer > before[i]) cast = static_cast<int>(i);
        // The timers are compared before this line, so the time a cast takes to end cannot hide
        // the rise.
        EXPECT_TRUE(CastEnds());
        return cast;
    }

    // Clears only the records' own timers. The global cooldown is separate, which is why the tests
    // that call this also set globalSpecialCooldown to zero.
    void ResetCooldowns() {
        for (BossSpecialAttackConfig& cfg : specials->specialAttacks) cfg.cooldownTimer = 0.0f;
    }

    // The clip and the controller are members because both are handed on by address and must
    // outlive the test body's locals.
    Clip _idle{"idle", 1.0f, true};
    AnimatorController _controller;
};

TEST_F(SpecialSchedulerTest, TheRotationGoesDownTheListFromAfterTheLastCastSkippingWhatCoolsDown) {
    PutHero(FAR_AWAY);
    StageBoss({Instant(1.0f), Instant(100.0f), Instant(1.0f)});
    // Without the pause between casts, only the records' own timers can hold them back here.
    specials->globalSpecialCooldown = 0.0f;
    EXPECT_EQ(CastNext(), 0);
    EXPECT_EQ(CastNext(), 1);
    EXPECT_EQ(CastNext(), 2);
    EXPECT_FALSE(specials->HasReadySpecial());
    EXPECT_EQ(CastNext(), NONE) << "all three cool down";
    // Outlasts the two 1 s cooldowns, while the middle record still has about 99 s to go.
    Play(1.1);
    EXPECT_EQ(CastNext(), 0);
    EXPECT_EQ(CastNext(), 2) << "the second still cools down";
    // The search began at index 1, passed over it and cast 2. The next index follows the record
    // cast, so it wraps from 2 to 0; counting from where the search began would give 2.
    EXPECT_EQ(Inside().NextIndex(), 0) << "after the record actually cast";

    specials->useSpecialAttacks = false;
    // With every timer at zero, the switch is the only thing left that can explain the refusals
    // below.
    ResetCooldowns();
    EXPECT_FALSE(specials->HasReadySpecial());
    EXPECT_FALSE(specials->TryExecuteSpecial());
    EXPECT_FLOAT_EQ(specials->GetNextSpecialRange(), 0.0f);
    EXPECT_FLOAT_EQ(specials->GetMaxSpecialRange(), 0.0f);
}

TEST_F(SpecialSchedulerTest, TheGlobalCooldownSeparatesCastsUnlessTheBossCastsOnlySpecials) {
    PutHero(FAR_AWAY);
    for (bool specialOnly : {false, true}) {
        SCOPED_TRACE(specialOnly);
        StageBoss({Instant(1.0f), Instant(1.0f)});
        specials->specialAttackOnly = specialOnly;
        ASSERT_EQ(CastNext(), 0);
        // The global cooldown is started in both rounds; a boss that casts only specials merely
        // isn't held back by it.
        EXPECT_FLOAT_EQ(Inside().GlobalCooldown(), 5.0f);
        // At 0.5 s record 0 still cools but record 1 was never cast, so only the global cooldown
        // can block. At 1.5 s both records are free, and at 5.1 s the global 5 s have run out too.
        Play(0.5);
        EXPECT_EQ(specials->HasReadySpecial(), specialOnly) << "the second record is ready at once";
        Play(1.0);
        EXPECT_EQ(specials->HasReadySpecial(), specialOnly) << "both records are ready";
        Play(3.6);
        EXPECT_TRUE(specials->HasReadySpecial()) << "5 s after the cast";
    }
}

TEST_F(SpecialSchedulerTest, AForcedCastTakesTheFirstActiveRecordOfItsKindWhateverGatesIt) {
    PutHero(FAR_AWAY);
    // This record has three separate reasons to be passed over by the rotation: it is manual, it
    // belongs to a phase not yet reached, and its timer stands at 50.
    BossSpecialAttackConfig manual = Instant(8.0f, SpecialPhase::PhaseTwo);
    manual.manualOnly = true;
    manual.cooldownTimer = 50.0f;
    BossSpecialAttackConfig inactive = Record(SpecialAttackType::Detonation);
    inactive.active = false;
    StageBoss({Instant(100.0f), inactive, manual});
    specials->useSpecialAttacks = false;
    // Makes the first record of the kind differ from the first active one. Had the forced cast
    // taken index 0, the timer of record 2 would have stayed at 50 instead of becoming 8.
    specials->specialAttacks[0].active = false;
    ASSERT_EQ(CastNext(), NONE);

    EXPECT_TRUE(specials->ForceCast(SpecialAttackType::MirrorImage));
    EXPECT_FLOAT_EQ(specials->specialAttacks[2].cooldownTimer, 8.0f) << "the first active one, manual and cooling";
    EXPECT_FLOAT_EQ(Inside().GlobalCooldown(), 5.0f);
    EXPECT_EQ(Inside().NextIndex(), 0) << "the rotation does not move";
    EXPECT_TRUE(CastEnds());

    log::Recording log;
    // Detonation has a record that is inactive and Heal has none at all; both are refused with the
    // same message.
    EXPECT_FALSE(specials->ForceCast(SpecialAttackType::Detonation));
    EXPECT_FALSE(specials->ForceCast(SpecialAttackType::Heal));
    EXPECT_EQ(log.Count("[BossSpecial] ForceCast(Detonation) found no active config on Warden."), 1);
    EXPECT_EQ(log.Count("[BossSpecial] ForceCast(Heal) found no active config on Warden."), 1);
}

TEST_F(SpecialSchedulerTest, ACastSetsItsRecordsTriggerAndAnEmptyOneSetsNone) {
    PutHero(FAR_AWAY);
    // The long cooldown keeps this record out of the second cast, which then falls to the record
    // without a trigger.
    BossSpecialAttackConfig named = Instant(100.0f);
    named.animTrigger = "Attack1";
    StageBoss({named, Instant(100.0f)});
    Animator* anim = specials->Owner().GetInChildren<Animator>();
    ASSERT_NE(anim, nullptr);
    // A controller with no transitions, so that a trigger stays set once it is.
    ControllerSpec wiring;
    // Attack is declared although no record names it, so that the last check can also catch a cast
    // that sets it.
    wiring.triggers = {"Attack", "Attack1"};
    wiring.states.push_back({.name = "Idle", .clip = "idle"});
    auto built = AnimatorController::Build("boss", wiring, [this](std::string_view) { return &_idle; });
    ASSERT_TRUE(built) << built.error;
    // Moved into the member first, because the animator is given the controller's address and the
    // local result ends with the test body.
    _controller = std::move(*built);
    anim->SetController(&_controller);

    ASSERT_TRUE(specials->TryExecuteSpecial());
    EXPECT_TRUE(anim->IsTriggerSet("Attack1"));
    ASSERT_TRUE(CastEnds());
    // Nothing consumes the trigger, so without this reset the last check would see the one left by
    // the first cast.
    anim->ResetTrigger("Attack1");
    ASSERT_TRUE(specials->TryExecuteSpecial());
    for (const char* trigger : {"Attack", "Attack1"}) EXPECT_FALSE(anim->IsTriggerSet(trigger)) << trigger;
}

TEST_F(SpecialSchedulerTest, PhaseTwoComesOnceAndRestartsTheRotationFromTheTop) {
    PutHero(FAR_AWAY);
    StageBoss({Instant(100.0f, SpecialPhase::PhaseTwo), Instant(100.0f, SpecialPhase::PhaseOne), Instant(100.0f)});
    specials->globalSpecialCooldown = 0.0f;
    specials->specialAttackOnly = true;
    EXPECT_EQ(CastNext(), 1);
    EXPECT_EQ(CastNext(), 2);
    EXPECT_EQ(CastNext(), NONE) << "the phase-two record waits for its phase";
    ResetCooldowns();
    EXPECT_EQ(CastNext(), 1);
    // The index must be away from 0 here, or finding 0 after the phase change would prove nothing.
    ASSERT_EQ(Inside().NextIndex(), 2);

    // Without the restart the rotation would go on from index 2 and cast that record before the
    // phase-two one at the top.
    specials->EnterPhaseTwo();
    EXPECT_TRUE(specials->IsPhaseTwo());
    EXPECT_FALSE(specials->SpecialAttackOnly()) << "phase two reads its own switch";
    EXPECT_EQ(Inside().NextIndex(), 0);
    ResetCooldowns();
    EXPECT_EQ(CastNext(), 0);
    specials->EnterPhaseTwo();
    // The cast of record 0 moved the index to 1; a second restart would have put it back to 0.
    EXPECT_EQ(Inside().NextIndex(), 1) << "a second call changes nothing";
    ResetCooldowns();
    // From index 1 the rotation skips the phase-one record and casts 2, then wraps to 0. After
    // that both usable records cool down and nothing is left.
    EXPECT_EQ(CastNext(), 2) << "the phase-one record never again";
    EXPECT_EQ(CastNext(), 0);
    EXPECT_EQ(CastNext(), NONE);
}

TEST_F(SpecialSchedulerTest, EachKindApproachesToItsOwnRangeAndTheRestFromAnywhere) {
    // Every range field gets a different value and only the type changes in the loop, so a kind
    // that read another kind's field would fail.
    BossSpecialAttackConfig cfg;
    cfg.slashRange = 1.5f;
    cfg.chargeDistance = 2.5f;
    cfg.slamMaxDistance = 3.5f;
    cfg.selfAoeRadius = 4.5f;
    cfg.soulDrainRange = 5.5f;
    cfg.multiShotRange = 6.5f;
    cfg.detonationRadius = 7.5f;
    struct Case {
        SpecialAttackType type;
        float range;
    };
    using enum SpecialAttackType;
    for (auto [type, range] : {Case{Slash, 1.5f},
                               {Charge, 2.5f},
                               {Slam, 3.5f},
                               {SelfAOE, 4.5f},
                               {SoulDrain, 5.5f},
                               {MultiShot, 6.5f},
                               {Detonation, 7.5f},
                               {AOE, 99.0f},
                               {TetherAura, 99.0f},
                               {Summon, 99.0f},
                               {static_cast<SpecialAttackType>(30), 5.0f}}) {
        cfg.type = type;
        EXPECT_FLOAT_EQ(BossSpecialAttackSystem::GetAttackRange(cfg), range) << SpecialAttackTypeName(type);
    }

    // The largest over the active records the rotation may pick, whatever their phase or cooldown.
    PutHero(FAR_AWAY);
    // Neither the later phase nor the 30 s left on the timer keeps this record's 8 out of the
    // maximum. The manual record's 20 and the inactive one's 30 are larger, so counting either
    // would show at once.
    BossSpecialAttackConfig slash = Record(Slash);
    slash.slashRange = 8.0f;
    slash.phase = SpecialPhase::PhaseTwo;
    slash.cooldownTimer = 30.0f;
    BossSpecialAttackConfig manual = Record(Charge);
    manual.chargeDistance = 20.0f;
    manual.manualOnly = true;
    BossSpecialAttackConfig off = Record(Slam);
    off.slamMaxDistance = 30.0f;
    off.active = false;
    StageBoss({slash, manual, off});
    EXPECT_FLOAT_EQ(specials->GetMaxSpecialRange(), 8.0f);
    EXPECT_FLOAT_EQ(specials->GetNextSpecialRange(), 0.0f) << "none is ready";
    // The live list is changed after the boss was made; the ranges are worked out from it at each
    // call. This record is also the only ready one, so the next range becomes 99 as well.
    specials->specialAttacks.push_back(Record(AOE));
    EXPECT_FLOAT_EQ(specials->GetMaxSpecialRange(), 99.0f);
    EXPECT_FLOAT_EQ(specials->GetNextSpecialRange(), 99.0f);
}

TEST_F(SpecialSchedulerTest, AHitCritsWhenSureAndIgnoresTheDefenceItsRecordSays) {
    PutHero(FAR_AWAY);
    BossSpecialAttackConfig sure = Record(SpecialAttackType::Slash);
    sure.guaranteedCrit = true;
    BossSpecialAttackConfig keepsDefence = Record(SpecialAttackType::Slash);
    keepsDefence.defIgnorePercentOverride = 0.0f;
    StageBoss({Record(SpecialAttackType::Slash), sure, keepsDefence});
    // The boss ignores all defence by default. Record 0 leaves that in force, while the 0 in
    // record 2 replaces it for its own hits.
    stageBoss->defenseIgnorePercent = 1.0f;
    auto loss = [this](int index, float defence) {
        // Health is restored before each hit so that a loss is that hit's alone.
        hero->stats.currentHP = HERO_HP;
        hero->stats.defense = defence;
        Inside().Hit(index, 1.0f);
        return HeroLost();
    };
    // Each hit of the hero's intake varies by ±5 %, so the comparisons allow for it.
    const float bare = loss(0, 0.0f);
    // The later losses are divided by this one, so it must not be zero.
    ASSERT_GT(bare, 0.0f);
    // Two rolls of ±5 % can differ by 1.05 / 0.95 = 1.105, hence the 0.11. The same spread on a
    // 1.5 crit reaches about 1.66, hence 0.16 below. A ratio under 0.8 is out of reach of the
    // rolls alone, so it must come from the defence.
    EXPECT_NEAR(loss(0, 1000.0f) / bare, 1.0f, 0.11f) << "the boss's own share ignores all of it";
    EXPECT_LT(loss(2, 1000.0f) / bare, 0.8f) << "the record ignores none of it";
    EXPECT_NEAR(loss(1, 0.0f) / bare, 1.5f, 0.16f) << "a sure crit at the boss's crit damage";
}

TEST_F(SpecialSchedulerTest, TheBossEngagesFromItsSpecialsReachUnlessItReachesAnywhere) {
    struct Case {
        std::vector<float> slashRanges;
        bool withAOE;
        bool on;
        float engagement;
    };
    // The attack rows reach 3 at most. Specials raise that to 6 or 9 but never lower it, so a
    // slash of 1 leaves 3. A largest range of 99 or 150 counts as reaching anywhere and is set
    // aside, even when a slash of 6 stands beside it.
    const Case cases[] = {
        {{6.0f}, false, true, 6.0f},   {{6.0f}, false, false, 3.0f},      {{1.0f}, false, true, 3.0f},
        {{150.0f}, false, true, 3.0f}, {{6.0f, 9.0f}, false, true, 9.0f}, {{6.0f}, true, true, 3.0f},
    };
    for (const Case& c : cases) {
        BossSpecialSettings settings{.useSpecialAttacks = c.on};
        for (float range : c.slashRanges) {
            BossSpecialAttackConfig slash = Record(SpecialAttackType::Slash);
            slash.slashRange = range;
            settings.specialAttacks.push_back(slash);
        }
        if (c.withAOE) settings.specialAttacks.push_back(Record(SpecialAttackType::AOE));
        EnemyAI& boss = ContentBoss(settings);
        EXPECT_FLOAT_EQ(boss.MaxAttackRange(), c.engagement)
            << c.slashRanges.front() << (c.withAOE ? " with an area" : "") << (c.on ? "" : " off");
    }
}

TEST_F(SpecialSchedulerTest, ABossCastsAReadySpecialInReachBeforeItsOwnAttackAndWaitsASecond) {
    PutHero({0.0f, 0.0f, 1.5f});
    // This slash heads the rotation but falls short of the hero at 1.5. The second record reaches
    // anywhere and is ready too, yet it isn't tried in its place: the rotation offers one record,
    // and if that is out of reach the boss turns to its rows.
    BossSpecialAttackConfig slash = Record(SpecialAttackType::Slash);
    slash.slashRange = 1.0f;
    EnemyAI& boss = ContentBoss({.useSpecialAttacks = true, .specialAttacks = {slash, Instant(100.0f)}});
    Play(0.1);
    EXPECT_FLOAT_EQ(specials->specialAttacks[0].cooldownTimer, 0.0f) << "the slash does not reach the hero";
    EXPECT_FLOAT_EQ(boss.NextAttackRange(), 3.0f) << "so it swung its first row instead";

    // Once the swing's timer is out the rotation offers the one that reaches anywhere.
    specials->specialAttacks[0].active = false;
    Play(1.6);
    ASSERT_GT(specials->specialAttacks[1].cooldownTimer, 0.0f);
    EXPECT_FLOAT_EQ(boss.NextAttackRange(), 3.0f) << "no row swung with it";
    // About 2.4 s in, the boss is still waiting after its special. The next 0.3 s carry it past
    // the full second, the second row swings, and the rows wrap round to the first with its reach
    // of 2.
    Play(0.7);
    EXPECT_FLOAT_EQ(boss.NextAttackRange(), 3.0f);
    Play(0.3);
    EXPECT_FLOAT_EQ(boss.NextAttackRange(), 2.0f) << "a second after the special, the second row";
}

TEST_F(SpecialSchedulerTest, ABossThatCastsOnlySpecialsStandsFacingTheHeroBetweenThem) {
    // The hero stands about 1.58 away, within the first row's reach of 2, so distance is not what
    // stops an ordinary attack. Being off both axes, he also makes the facing check below mean
    // something.
    PutHero({1.5f, 0.0f, 0.5f});
    EnemyAI& boss =
        ContentBoss({.useSpecialAttacks = true, .specialAttackOnly = true, .specialAttacks = {Instant(100.0f)}});
    Play(3.0);
    EXPECT_GT(specials->specialAttacks[0].cooldownTimer, 0.0f) << "it cast its special";
    EXPECT_FLOAT_EQ(boss.NextAttackRange(), 2.0f) << "and never an ordinary attack";
    EXPECT_EQ(boss.Owner().Position(), ZERO);
    // A dot product above 0.99 allows about 8 degrees of error.
    EXPECT_GT(Dot(boss.Owner().Forward(), Normalized(Vec3{1.5f, 0.0f, 0.5f})), 0.99f);
}

TEST_F(SpecialSchedulerTest, WhileACastRunsTheBossStandsAndItsHitFrameIsTheSpecials) {
    PutHero({0.0f, 0.0f, 1.5f});
    BossSpecialAttackConfig slash = Record(SpecialAttackType::Slash);
    slash.slashChargeTime = 2.0f;
    // The reach covers both places where the hero will stand, so that he takes no damage cannot be
    // put down to distance.
    slash.slashRange = 3.0f;
    slash.cooldown = 100.0f;
    EnemyAI& boss = ContentBoss({.useSpecialAttacks = true, .specialAttacks = {slash}});
    // Stops on the frame the cast begins, so that nearly all of the 2 s charge is still ahead. The
    // limit of 30 frames keeps a boss that never casts from hanging the test.
    for (int frame = 0; frame < 30 && !specials->IsCasting(); ++frame) Engine::Step(FRAME);
    ASSERT_TRUE(specials->IsCasting()) << "the slash holds the cast for its charge time";

    PutHero({0.0f, 0.0f, 2.8f});
    Play(0.5);
    EXPECT_EQ(boss.Owner().Position(), ZERO) << "it does not follow the hero mid-cast";
    // Called by hand about 0.5 s into the charge, as the swing's animation would do it.
    boss.OnBossHit();
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f) << "the hit frame went to the special, not to a row";
    {
        // One cast at a time: a forced one is refused, and without a word.
        log::Recording log;
        EXPECT_FALSE(specials->ForceCast(SpecialAttackType::Slash));
        EXPECT_EQ(log.Count("[BossSpecial]"), 0);
    }

    // Killed mid-cast, its swing never lands.
    boss.TakeDamage(1.0e9f, false, false);
    ASSERT_TRUE(boss.IsDead());
    // Longer than the roughly 1.5 s of charge that were left, so a swing that outlived its boss
    // would have landed by now.
    Play(2.5);
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f);
}

TEST_F(SpecialSchedulerTest, AtStartTheBossWarnsOfRingsThatSealAndOfFateThatCannotPay) {
    PutHero(FAR_AWAY);
    auto ring = [](int count, float radius, float ringRadius, bool active = true) {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::GroundHazardRing);
        cfg.ringCount = count;
        cfg.hazardRadius = radius;
        cfg.ringRadius = ringRadius;
        cfg.active = active;
        return cfg;
    };
    // The mark's duration is fixed at 5 s, so a Fatebound cooldown of 5 is too short and one of 6
    // is enough.
    auto fate = [](SpecialAttackType type, float cooldown, std::vector<float> cooldowns, float delay, float cast,
                   std::string mark) {
        BossSpecialAttackConfig cfg = Record(type);
        cfg.cooldown = cooldown;
        cfg.fateCooldowns = std::move(cooldowns);
        cfg.fateDelay = delay;
        cfg.fateCastTime = cast;
        cfg.fateboundDuration = 5.0f;
        cfg.fateboundMarkVFX = std::move(mark);
        return cfg;
    };
    using enum SpecialAttackType;
    // A null text means that the record must pass in silence; its level is then never compared.
    struct Case {
        BossSpecialAttackConfig record;
        const char* said;
        log::Level level;
    };
    // The ring's gap is the arc between neighbouring centres less one zone's diameter. Eight zones
    // on a ring of 6 give 37.70 / 8 - 6 = -1.29, which seals it; six on 6.5 give 40.84 / 6 - 6 =
    // 0.81, which is tight; six on 10 leave 4.47. Inactive and empty rings are passed over. For
    // RewriteFate the 4.5 from the cooldown list is what counts, not the plain 9, and equal times
    // already draw a warning.
    const Case cases[] = {
        {Record(GroundHazardRing),
         "[BossSpecial] Warden: GroundHazardRing is SEALED — 8 zones of radius 3 on a ring of 6 overlap by 1.29m. "
         "Raise ringRadius, lower ringCount, or shrink hazardRadius.",
         log::Level::Error},
        {ring(6, 3.0f, 6.5f),
         "[BossSpecial] Warden: GroundHazardRing gap is only 0.81m — tight for a player to pass through.",
         log::Level::Warning},
        {ring(6, 3.0f, 10.0f), nullptr, log::Level::Info},
        {ring(8, 3.0f, 6.0f, false), nullptr, log::Level::Info},
        {ring(0, 3.0f, 6.0f), nullptr, log::Level::Info},
        {fate(Fatebound, 5.0f, {}, 5.0f, 1.0f, "mark"),
         "[BossSpecial] Warden: Fatebound duration 5s is not shorter than its cooldown 5s — the recast drops the "
         "running mark before it ever explodes.",
         log::Level::Warning},
        {fate(Fatebound, 6.0f, {}, 5.0f, 1.0f, ""),
         "[BossSpecial] Warden: Fatebound has no Mark VFX. The ticks are the only signal the player gets, and "
         "unexplained damage reads as a bug rather than a timer.",
         log::Level::Warning},
        {fate(Fatebound, 6.0f, {}, 5.0f, 1.0f, "mark"), nullptr, log::Level::Info},
        {fate(RewriteFate, 9.0f, {4.5f, 20.0f}, 5.0f, 1.0f, ""),
         "[BossSpecial] Warden: RewriteFate delay 5s is not shorter than its cooldown 4.5s — a second window opens "
         "before the first has paid, and the boss spends the whole fight marked.",
         log::Level::Warning},
        {fate(RewriteFate, 6.0f, {}, 2.5f, 2.5f, ""),
         "[BossSpecial] Warden: RewriteFate cast time 2.5s covers its whole 2.5s window — set it to the length of "
         "the cast clip, or the boss stands frozen through the one stretch the player is racing.",
         log::Level::Warning},
        {fate(RewriteFate, 6.0f, {}, 5.0f, 1.0f, ""), nullptr, log::Level::Info},
    };
    for (const Case& c : cases) {
        // Must be recording before the boss is staged, since the checks speak up at its start.
        log::Recording log;
        StageBoss({c.record});
        // A std::string may not be built from a null pointer, so silent cases get a word of their
        // own.
        const std::string said = c.said ? c.said : "nothing";
        // Counting by prefix also catches a second, unexpected message beside the right one.
        EXPECT_EQ(log.Count("[BossSpecial]"), c.said ? 1 : 0) << said;
        if (!c.said) continue;
        ASSERT_EQ(log.Count(c.said), 1) << said;
        for (const log::Line& line : log.Lines())
            if (line.text.find(c.said) != std::string::npos) EXPECT_EQ(line.level, c.level) << said;
    }
}

TEST_F(SpecialSchedulerTest, EachBossOfAKindIsMadeWithItsOwnCopyOfTheKindsSpecials) {
    PutHero(FAR_AWAY);
    BossSpecialSettings settings{.useSpecialAttacks = true,
                                 .specialAttackOnly = true,
                                 .specialAttackOnlyPhaseTwo = true,
                                 .globalSpecialCooldown = 3.0f,
                                 .specialAttacks = {Instant(7.0f)}};
    auto kind = Kind(true);
    kind->prefab.specials = settings;
    EnemyAI& first = Enemy(kind);
    EnemyAI& second = Enemy(kind, {5.0f, 0.0f, 0.0f});
    Engine::Step(FRAME);
    ASSERT_NE(first.Specials(), nullptr);
    ASSERT_NE(second.Specials(), nullptr);
    EXPECT_TRUE(first.Specials()->SpecialAttackOnly());
    EXPECT_FLOAT_EQ(first.Specials()->globalSpecialCooldown, 3.0f);
    // Only the first boss casts. If the records were shared, its 7 s would also show on the second
    // boss or on the kind.
    EXPECT_TRUE(first.Specials()->TryExecuteSpecial());
    EXPECT_FLOAT_EQ(first.Specials()->specialAttacks[0].cooldownTimer, 7.0f);
    EXPECT_FLOAT_EQ(second.Specials()->specialAttacks[0].cooldownTimer, 0.0f) << "the other keeps its own";
    EXPECT_FLOAT_EQ(kind->prefab.specials.specialAttacks[0].cooldownTimer, 0.0f) << "and the kind is untouched";

    // Records without the switch still give the scheduler, which then offers nothing; a common kind gets none.
    auto quiet = Kind(true);
    quiet->prefab.specials.specialAttacks = {Instant(7.0f)};
    EnemyAI& silent = Enemy(quiet);
    ASSERT_NE(silent.Specials(), nullptr);
    EXPECT_FALSE(silent.Specials()->HasReadySpecial());
    // The same settings on a common kind, and a boss kind without any, both give no scheduler: it
    // takes a boss and specials together.
    auto common = Kind();
    common->prefab.specials = settings;
    EXPECT_EQ(Enemy(common).Specials(), nullptr);
    EXPECT_EQ(Enemy(Kind(true)).Specials(), nullptr);
}

} // namespace
} // namespace ostras
