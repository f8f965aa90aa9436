/*
 * Casts Silence, Shield and MultiShot by force on an idle boss and checks what each does to the
 * hero, the boss and the shots in the world. A test hands its records to a boss helper, calls
 * Cast, and moves time on with Play or Engine::Step. Where two records share a type, switching the
 * first one off makes the next Cast use the second. MultiShot waits for the clip's event, which
 * the tests stand in for by calling OnMultiShotFire.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/World.h"
#include "game/stage/EnemyProjectile.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

/// Silence, Shield and MultiShot on a real hero and a boss of either body, idle so that only its specials act.
class ControlSpecialsTest : public SpecialFixture {
protected:
    // A round figure that makes shields easy to work out: the default share of 20 % gives 2,000.
    static constexpr float BOSS_HP = 10000.0f;

    void SetUp() override {
        SpecialFixture::SetUp();
        ASSERT_TRUE(Effects::Load(Content::Root()));
    }

    BossSpecialAttackSystem& IdleStageBoss(std::vector<BossSpecialAttackConfig> records) {
        BossSpecialAttackSystem& system = StageBoss(std::move(records));
        stageBoss->detectRange = 0.0f;
        // Both values are set, so the boss starts at full health and its shield, a share of maxHP,
        // comes out the same in each test.
        stageBoss->maxHP = stageBoss->currentHP = BOSS_HP;
        return system;
    }

    // The default effect is the name that ShieldEffect and the tests search for under the boss.
    static BossSpecialAttackConfig ShieldRecord(float duration, std::string effect = "boss_shield") {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::Shield);
        cfg.shieldDuration = duration;
        cfg.shieldVFX = std::move(effect);
        return cfg;
    }

    // ASSERT_TRUE can only be used in a function returning void. When it fails it leaves Cast, not
    // the test that called it.
    void Cast(SpecialAttackType type) { ASSERT_TRUE(specials->ForceCast(type)); }

    Object* ShieldEffect() const { return stageBoss->Owner().FindDeep("boss_shield"); }
};

TEST_F(ControlSpecialsTest, ASilenceBlocksSkillsForTheLongerOfWhatIsLeftAndTheNewOne) {
    BossSpecialAttackConfig cfg = Record(SpecialAttackType::Silence);
    cfg.silenceVFX = "boss_silence";
    BossSpecialAttackConfig shorter = cfg;
    shorter.silenceDuration = 10.0f;
    IdleStageBoss({cfg, shorter});
    PutHero({0.0f, 0.0f, 80.0f});
    Cast(SpecialAttackType::Silence);
    Engine::Step(FRAME);
    EXPECT_TRUE(hero->IsSilenced()) << "however far the hero is";
    EXPECT_NEAR(hero->SilenceRemaining(), 30.0f, 0.1f);
    EXPECT_TRUE(CastEnds(0.1));
    Play(5.0);

    // The second record, 10 s, while 25 s remain.
    specials->specialAttacks[0].active = false;
    Cast(SpecialAttackType::Silence);
    Engine::Step(FRAME);
    // The 10 s silence leaves the 25 s alone: it neither cuts them to 10 nor adds up to 35.
    EXPECT_NEAR(hero->SilenceRemaining(), 25.0f, 0.1f);
}

TEST_F(ControlSpecialsTest, AShieldSoaksItsShareOfMaxHPUntilBrokenOrTimedOut) {
    for (bool dungeon : {false, true}) {
        SCOPED_TRACE(dungeon ? "dungeon body" : "main-map boss");
        if (dungeon) {
            DungeonBoss({ShieldRecord(10.0f)}, 100.0f, BOSS_HP);
            dungeonBoss->isStationary = true;
        } else {
            IdleStageBoss({ShieldRecord(10.0f)});
        }
        // Both kinds of boss are damaged and read through their shared EnemyBody, so one set of
        // checks serves the two. Only the shield's amount is read from the concrete type.
        EnemyBody& body = *specials->Host();
        auto shield = [&] { return dungeon ? dungeonBoss->ShieldHP() : stageBoss->ShieldHP(); };
        auto effect = [&] { return body.Owner().FindDeep("boss_shield"); };
        Cast(SpecialAttackType::Shield);
        EXPECT_FLOAT_EQ(shield(), 2000.0f) << "20 % of 10,000";
        ASSERT_NE(effect(), nullptr);
        EXPECT_TRUE(CastEnds(0.1));

        // 2,500 damage breaks it; the rest reaches HP, and the effect goes on the next frame.
        Play(3.0);
        body.TakeDamage(2500.0f, false, true);
        EXPECT_FLOAT_EQ(shield(), 0.0f);
        EXPECT_FLOAT_EQ(body.currentHP, BOSS_HP - 500.0f);
        Engine::Step(FRAME);
        Engine::Step(FRAME);
        EXPECT_EQ(effect(), nullptr);

        // An unbroken shield is taken away at 10 s.
        Cast(SpecialAttackType::Shield);
        Play(9.9);
        // The boss has 9,500 HP by now, yet the shield is 2,000 again and not 1,900, because the
        // share is taken from maxHP. The first cast's 10 s also ran out during this wait, so the
        // timer of a broken shield doesn't end a later one.
        EXPECT_FLOAT_EQ(shield(), 2000.0f);
        EXPECT_NE(effect(), nullptr);
        Play(0.2);
        EXPECT_FLOAT_EQ(shield(), 0.0f);
        EXPECT_EQ(effect(), nullptr);
        // Removes this boss before the next pass creates the other kind.
        Destroy(body.Owner());
        Engine::Step(FRAME);
    }
}

TEST_F(ControlSpecialsTest, AShieldWithoutADurationLasts) {
    struct Case {
        const char* effect;
        float duration;
        double lastsPast;
    };
    // Without an effect and a duration of 0 it never expires; with an effect it shows for 999 s.
    for (auto [effect, duration, lastsPast] : {Case{"", 0.0f, 60.0}, {"boss_shield", -1.0f, 60.0}}) {
        SCOPED_TRACE(effect);
        IdleStageBoss({ShieldRecord(duration, effect)});
        Cast(SpecialAttackType::Shield);
        Play(lastsPast);
        EXPECT_FLOAT_EQ(stageBoss->ShieldHP(), 2000.0f);
        // The effect has to be there exactly in the case that asked for one, and still be showing
        // after the 60 s.
        EXPECT_EQ(ShieldEffect() != nullptr, std::string(effect) == "boss_shield");
        Destroy(stageBoss->Owner());
        Engine::Step(FRAME);
    }
}

TEST_F(ControlSpecialsTest, ASecondShieldReplacesTheAmountAndTheFirstTimerStillEndsIt) {
    BossSpecialAttackConfig bigger = ShieldRecord(10.0f, "");
    bigger.shieldHPPercent = 0.5f;
    IdleStageBoss({ShieldRecord(4.0f, ""), bigger});
    Cast(SpecialAttackType::Shield);
    Play(2.0);
    specials->specialAttacks[0].active = false;
    Cast(SpecialAttackType::Shield);
    EXPECT_FLOAT_EQ(stageBoss->ShieldHP(), 5000.0f) << "replaced, not added";
    // This is 4.1 s after the first cast, while the second shield would have had nearly 8 s of its
    // own 10 s left. The first timer clears whatever shield is up when it ends.
    Play(2.1);
    EXPECT_FLOAT_EQ(stageBoss->ShieldHP(), 0.0f) << "the first cast's 4 s are up";
}

TEST_F(ControlSpecialsTest, AShieldWithoutAHostWarnsAndShieldsNothing) {
    // The scheduler goes on a bare object with no enemy body, so the cast finds no host to give a
    // shield to.
    Attach(Object::Create("Statue"), {ShieldRecord(10.0f)});
    log::Recording log;
    Cast(SpecialAttackType::Shield);
    EXPECT_EQ(log.Count("[BossSpecial] Statue: Shield cast on an object with neither EnemyAI nor DungeonEnemyBase — "
                        "nothing to shield."),
              1);
    EXPECT_FALSE(specials->IsCasting()) << "the cast ends at once";
    EXPECT_EQ(World::Find("boss_shield"), nullptr);
}

TEST_F(ControlSpecialsTest, AMainMapBossCannotMultiShot) {
    IdleStageBoss({Record(SpecialAttackType::MultiShot)});
    stageBoss->Owner().name = "Warden";
    log::Recording log;
    Cast(SpecialAttackType::MultiShot);
    EXPECT_EQ(log.Count("[BossSpecial] Warden: MultiShot needs a DungeonEnemyBase to fire from."), 1);
    EXPECT_FALSE(specials->IsCasting());
    EXPECT_EQ(Inside().PendingMultiShot(), BossSpecialAttackSystem::NONE);
    // The refused cast left nothing pending, so an event that still arrives from the clip has no
    // volley to start.
    specials->OnMultiShotFire();
    Play(1.0);
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f);
}

/// MultiShot on a dungeon boss whose own shot flies straight, so that each shot's line shows its turn.
class MultiShotTest : public ControlSpecialsTest {
protected:
    // Sets up a boss that stands still and whose own attack is too rare, at one in 1000 s, to add
    // shots to the counts. Tests may change the speed or the name afterwards, as long as they do
    // so before the cast.
    BossSpecialAttackSystem& Archer(BossSpecialAttackConfig cfg, ProjectileMode mode = ProjectileMode::Straight) {
        BossSpecialAttackSystem& system = DungeonBoss({std::move(cfg)});
        dungeonBoss->damageTag = DamageTag::RangedPhysic;
        dungeonBoss->projectilePrefab = "arrow_bolt";
        dungeonBoss->projectileMode = mode;
        dungeonBoss->projectileSpeed = 40.0f;
        dungeonBoss->isStationary = true;
        dungeonBoss->attackInterval = 1000.0f;
        return system;
    }

    static std::vector<EnemyProjectile*> Shots() { return World::FindAll<EnemyProjectile>(); }

    /// The turns of the shots in flight from the line to the hero, in degrees, in the order they were fired.
    std::vector<float> Turns() const {
        std::vector<float> turns;
        // The line is taken from where the two stand now, not from when the shots were fired, so
        // neither may move in between. The result also needs straight shots, as a homing one would
        // change its direction in flight.
        const float straight = YawOf(hero->Owner().Position() - dungeonBoss->Owner().Position());
        for (EnemyProjectile* shot : Shots()) turns.push_back(DeltaAngle(straight, YawOf(shot->Direction())));
        return turns;
    }
};

TEST_F(MultiShotTest, OneEventFiresTheFanOneIntervalApart) {
    Archer(Record(SpecialAttackType::MultiShot));
    PutHero({0.0f, 0.0f, 10.0f});
    Cast(SpecialAttackType::MultiShot);
    Engine::Step(FRAME);
    EXPECT_TRUE(Shots().empty()) << "the clip's event fires them";
    specials->OnMultiShotFire();
    EXPECT_EQ(Shots().size(), 1u);
    Engine::Step(FRAME);
    EXPECT_FALSE(specials->IsCasting()) << "the cast ends on the next frame while the volley goes on";
    Play(0.03);
    EXPECT_EQ(Shots().size(), 1u) << "0.06 s apart";
    // The shots leave at 0, 0.06 and 0.12 s, and this wait takes the clock past the last of them.
    // At 40 m/s the first has flown less than the 10 m to the hero, so all three are still there
    // to count.
    Play(0.1);
    ASSERT_EQ(Shots().size(), 3u);
    const std::vector<float> turns = Turns();
    EXPECT_NEAR(turns[0], -20.0f, 0.5f);
    EXPECT_NEAR(turns[1], 0.0f, 0.5f);
    EXPECT_NEAR(turns[2], 20.0f, 0.5f);
}

TEST_F(MultiShotTest, TheVolleysLaterHitsAreWeaker) {
    struct Case {
        int count;
        /// In units of the boss's attack.
        float lost;
    };
    // Three homing shots: the first at attack × 0.6, the next two × 0.35 more. One shot (or none asked) is no volley.
    for (auto [count, lost] : {Case{3, 0.6f + 2.0f * 0.6f * 0.35f}, {1, 0.6f}, {0, 0.6f}}) {
        SCOPED_TRACE(count);
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::MultiShot);
        cfg.multiShotCount = count;
        Archer(cfg, ProjectileMode::Homing);
        // HeroLost counts from HERO_HP, so the damage of the round before has to be undone first.
        hero->stats.currentHP = HERO_HP;
        PutHero({0.0f, 0.0f, 6.0f});
        Cast(SpecialAttackType::MultiShot);
        specials->OnMultiShotFire();
        Play(1.0);
        // With an attack of 100, three shots cost 60 + 21 + 21 = 102 and a single one costs 60,
        // give or take 6 %.
        EXPECT_NEAR(HeroLost(), 100.0f * lost, 100.0f * lost * 0.06f);
        EXPECT_TRUE(Shots().empty());
        Destroy(dungeonBoss->Owner());
        Engine::Step(FRAME);
    }
}

TEST_F(MultiShotTest, ShotsTheClipDidNotCallForGoAtTheTimeoutWithAWarning) {
    BossSpecialAttackConfig cfg = Record(SpecialAttackType::MultiShot);
    cfg.multiShotOneEventPerShot = true;
    cfg.multiShotTimeout = 1.0f;
    Archer(cfg);
    // Slows the shots from 40 m/s. In the 1.1 s of this test the first flies about 11 m of the 30
    // m to the hero, where at 40 m/s it would arrive after 0.75 s and drop out of the counts.
    dungeonBoss->projectileSpeed = 10.0f;
    dungeonBoss->Owner().name = "Ranger";
    PutHero({0.0f, 0.0f, 30.0f});
    log::Recording log;
    Cast(SpecialAttackType::MultiShot);
    specials->OnMultiShotFire();
    Play(0.2);
    specials->OnMultiShotFire();
    EXPECT_EQ(Shots().size(), 2u) << "one shot per event";
    // The clock reads 0.9 s here and 1.1 s after the next wait, on either side of the 1 s timeout.
    Play(0.7);
    EXPECT_TRUE(specials->IsCasting());
    Play(0.2);
    EXPECT_FALSE(specials->IsCasting());
    EXPECT_EQ(Shots().size(), 3u);
    EXPECT_EQ(log.Count("[BossSpecial] Ranger: OnMultiShotFire did not deliver all 3 shots within 1s (fired 2). Either "
                        "the clip is missing the event, or multiShotTimeout is shorter than the draw animation. Firing "
                        "the rest now."),
              1);
    EXPECT_NEAR(Turns()[2], 20.0f, 0.5f) << "the third shot keeps its place in the fan";
    specials->OnMultiShotFire();
    EXPECT_EQ(Shots().size(), 3u) << "a late event fires nothing";
}

TEST_F(MultiShotTest, DisablingTheSchedulerLetsARunningVolleyFinish) {
    BossSpecialAttackConfig cfg = Record(SpecialAttackType::MultiShot);
    cfg.multiShotInterval = 0.2f;
    Archer(cfg);
    PutHero({0.0f, 0.0f, 30.0f});
    Cast(SpecialAttackType::MultiShot);
    specials->OnMultiShotFire();
    Engine::Step(FRAME);
    specials->SetEnabled(false);
    // Disabling clears the pending entry at once, but the volley no longer needs it: the event has
    // already started it, and the shots due at 0.2 and 0.4 s still leave.
    EXPECT_EQ(Inside().PendingMultiShot(), BossSpecialAttackSystem::NONE);
    // Long enough for the third shot at 0.4 s, and short enough that the first, at 40 m/s, has
    // covered only about 20 m of the 30 m to the hero.
    Play(0.5);
    EXPECT_EQ(Shots().size(), 3u);
}

} // namespace
} // namespace ostras
