#include <string>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/scene/World.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

/// Silence, Shield and MultiShot on a real hero and a boss of either body, idle so that only its specials act.
class ControlSpecialsTest : public SpecialFixture {
protected:
    static constexpr float BOSS_HP = 10000.0f;

    void SetUp() override {
        SpecialFixture::SetUp();
        ASSERT_TRUE(Effects::Load(Content::Root()));
    }

    BossSpecialAttackSystem& IdleStageBoss(std::vector<BossSpecialAttackConfig> records) {
        BossSpecialAttackSystem& system = StageBoss(std::move(records));
        stageBoss->detectRange = 0.0f;
        stageBoss->maxHP = stageBoss->currentHP = BOSS_HP;
        return system;
    }

    static BossSpecialAttackConfig ShieldRecord(float duration, std::string effect = "boss_shield") {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::Shield);
        cfg.shieldDuration = duration;
        cfg.shieldVFX = std::move(effect);
        return cfg;
    }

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
    EXPECT_NEAR(hero->SilenceRemaining(), 25.0f, 0.1f);
}

TEST_F(ControlSpecialsTest, AShieldSoaksItsShareOfMaxHPUntilBrokenOrTimedOut) {
    IdleStageBoss({ShieldRecord(10.0f)});
    Cast(SpecialAttackType::Shield);
    EXPECT_FLOAT_EQ(stageBoss->ShieldHP(), 2000.0f) << "20 % of 10,000";
    ASSERT_NE(ShieldEffect(), nullptr);
    EXPECT_TRUE(CastEnds(0.1));

    // 2,500 damage breaks it; the rest reaches HP, and the effect goes on the next frame.
    Play(3.0);
    stageBoss->TakeDamage(2500.0f, false, true);
    EXPECT_FLOAT_EQ(stageBoss->ShieldHP(), 0.0f);
    EXPECT_FLOAT_EQ(stageBoss->currentHP, BOSS_HP - 500.0f);
    Engine::Step(FRAME);
    Engine::Step(FRAME);
    EXPECT_EQ(ShieldEffect(), nullptr);

    // An unbroken shield is taken away at 10 s.
    Cast(SpecialAttackType::Shield);
    Play(9.9);
    EXPECT_FLOAT_EQ(stageBoss->ShieldHP(), 2000.0f);
    EXPECT_NE(ShieldEffect(), nullptr);
    Play(0.2);
    EXPECT_FLOAT_EQ(stageBoss->ShieldHP(), 0.0f);
    EXPECT_EQ(ShieldEffect(), nullptr);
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
    Play(2.1);
    EXPECT_FLOAT_EQ(stageBoss->ShieldHP(), 0.0f) << "the first cast's 4 s are up";
}

TEST_F(ControlSpecialsTest, AShieldWithoutAHostWarnsAndShieldsNothing) {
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
    specials->OnMultiShotFire();
    Play(1.0);
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f);
}

} // namespace
} // namespace ostras
