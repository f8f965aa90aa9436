/*
 * Runs a dungeon boss frame by frame and checks how it chooses between its attack rows, its
 * specials, chasing and standing still. Each test fills in a DungeonEnemyPrefab, which Boss
 * registers, spawns and initialises; the test then places the hero, plays some time and reads the
 * last row swung, the animator's Speed and the state of the specials. The attack interval starts
 * full, so a boss first acts when it has run out once.
 */
#include "game/stage/DungeonBossAI.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "game/hero/combat/EnemyTarget.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "tests/game/stage/EnemyFixture.h"

namespace ostras {
namespace {

BossAttackConfig Row(const char* trigger, float range) {
    return {.triggerName = trigger, .attackRange = range};
}

/// The shipped figures and clips, so that a boss's swings run through its real controller's tagged states.
class DungeonBossAITest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        ASSERT_TRUE(Animation::Load(Content::Root()));
    }

    /// A boss of this content at the origin facing +Z, alive with 10000 HP and an attack of 10.
    static DungeonBossAI& Boss(DungeonEnemyPrefab prefab) {
        // Overrides whatever figure the test set, so that the triggers named in the rows are
        // looked up in one known controller.
        prefab.figure = "goblin_warchief";
        DungeonEnemyLibrary library;
        library.bodies.emplace("boss", std::make_shared<const DungeonEnemyPrefab>(std::move(prefab)));
        // The library in use is replaced by one that holds just this body, so a test may call Boss
        // again with other content under the same name.
        DungeonEnemyLibrary::Use(std::move(library));
        auto* boss = dynamic_cast<DungeonBossAI*>(DungeonEnemyBase::Create("boss", ZERO, NO_ROTATION, nullptr));
        EXPECT_NE(boss, nullptr);
        boss->Init(10000.0f, 10.0f, 0.0f, 0.0f);
        return *boss;
    }

    void PutHeroAt(Vec3 at) { hero->Owner().SetPosition(at); }
    // In these tests 1 means that it chases and 0 that it stands.
    static float Speed(const DungeonBossAI& boss) { return boss.anim->GetFloat("Speed"); }
};

TEST_F(DungeonBossAITest, SwingsItsRowsStrictlyInTurnAndChasesUntilTheNextRowReaches) {
    DungeonEnemyPrefab prefab;
    prefab.attackInterval = 1.5f;
    prefab.bossAttacks = {Row("Attack1", 3.0f), Row("Attack2", 3.0f), Row("Attack", 1.0f)};
    DungeonBossAI& boss = Boss(prefab);
    float reaped = 0.0f;
    // SetIsBoss was never called on it, yet the execution is refused and takes no HP.
    EXPECT_FALSE(EnemyTarget::FromScenode(&boss.Owner()).TryExecuteKill(reaped)) << "even unmarked as a boss";
    EXPECT_FLOAT_EQ(boss.currentHP, 10000.0f);
    PutHeroAt({0.0f, 0.0f, 2.0f});

    std::vector<int> swung;
    for (int swing = 0; swing < 2; ++swing) {
        // Just over one interval of 1.5 s, so each pass has time for exactly one swing.
        Play(1.55);
        swung.push_back(boss.LastAttackIndex());
    }
    EXPECT_EQ(swung, (std::vector<int>{0, 1}));
    // The third row reaches 1 m: the hero at 2 m is chased, not swung at, until it comes close.
    Play(1.55);
    // Rows 0 and 1 would reach the hero at 2 m, but the turn is not passed on: the boss closes in
    // for row 2 instead.
    EXPECT_EQ(boss.LastAttackIndex(), 1);
    EXPECT_FLOAT_EQ(Speed(boss), 1.0f);
    PutHeroAt({0.0f, 0.0f, 0.8f});
    // A tenth of a second is enough, because the interval ran out during the chase.
    Play(0.1);
    EXPECT_EQ(boss.LastAttackIndex(), 2);
    PutHeroAt({0.0f, 0.0f, 2.0f});
    Play(1.55);
    // After the last row the turn wraps round to the first.
    EXPECT_EQ(boss.LastAttackIndex(), 0);
    EXPECT_GT(HeroLost(), 0.0f) << "the swings' hit frames land";
}

TEST_F(DungeonBossAITest, DuringItsCoolDownItNeitherMovesNorTurnsOutOfReach) {
    DungeonEnemyPrefab prefab;
    prefab.attackInterval = 2.0f;
    prefab.bossAttacks = {Row("Attack1", 3.0f)};
    DungeonBossAI& boss = Boss(prefab);
    PutHeroAt({10.0f, 0.0f, 0.0f});
    Play(1.5);
    EXPECT_EQ(boss.Owner().Rotation(), NO_ROTATION);
    EXPECT_FLOAT_EQ(Speed(boss), 0.0f);
    // Brings the total to 2.1 s, just past the interval of 2 s.
    Play(0.6);
    EXPECT_FLOAT_EQ(Speed(boss), 1.0f) << "its timer ran out: it chases";
    // It starts facing +Z, where this product is 0; above 0 it has begun to turn towards the hero
    // on +X.
    EXPECT_GT(Dot(boss.Owner().Forward(), Vec3{1.0f, 0.0f, 0.0f}), 0.0f);
}

TEST_F(DungeonBossAITest, AReadySpecialComesFirstWithinItsReachAndAnywhereAt99) {
    BossSpecialAttackConfig slash;
    slash.type = SpecialAttackType::Slash;
    slash.slashRange = 5.0f;
    slash.animTrigger.clear();
    DungeonEnemyPrefab prefab;
    prefab.attackInterval = 0.5f;
    prefab.bossAttacks = {Row("Attack1", 10.0f)};
    prefab.specials = {.useSpecialAttacks = true, .specialAttacks = {slash}};
    DungeonBossAI& chaser = Boss(prefab);
    // The larger of the row's 10 m and the slash's 5 m.
    EXPECT_FLOAT_EQ(chaser.GetMaxRange(), 10.0f);
    PutHeroAt({0.0f, 0.0f, 8.0f});
    Play(0.6);
    EXPECT_EQ(chaser.LastAttackIndex(), -1) << "the row reaches, but the special goes first";
    // At 8 m the slash with its 5 m is out of reach, so the boss walks closer rather than use the
    // row that reaches 10 m.
    EXPECT_FLOAT_EQ(Speed(chaser), 1.0f);
    Destroy(chaser.Owner());

    BossSpecialAttackConfig shield;
    shield.type = SpecialAttackType::Shield;
    shield.animTrigger.clear();
    prefab.specials.specialAttacks = {shield};
    DungeonBossAI& caster = Boss(prefab);
    EXPECT_FLOAT_EQ(caster.GetMaxRange(), 10.0f) << "a special that reaches anywhere adds no reach";
    PutHeroAt({0.0f, 0.0f, 40.0f});
    Play(0.6);
    const BossSpecialAttackSystem* specials = caster.Owner().Get<BossSpecialAttackSystem>();
    ASSERT_NE(specials, nullptr);
    // A running cooldown is the proof that the shield was cast.
    EXPECT_GT(specials->specialAttacks[0].cooldownTimer, 0.0f) << "cast from 40 m";
    EXPECT_EQ(caster.LastAttackIndex(), -1);
}

TEST_F(DungeonBossAITest, ACastHoldsItAndItsTimerStillUntilTheCastEnds) {
    BossSpecialAttackConfig slash;
    slash.type = SpecialAttackType::Slash;
    slash.slashRange = 5.0f;
    slash.slashChargeTime = 2.0f;
    // Long enough that no second slash can blur what the boss does after the first.
    slash.cooldown = 100.0f;
    slash.animTrigger.clear();
    DungeonEnemyPrefab prefab;
    prefab.attackInterval = 0.5f;
    prefab.bossAttacks = {Row("Attack1", 3.0f)};
    prefab.specials = {.useSpecialAttacks = true, .specialAttacks = {slash}};
    DungeonBossAI& boss = Boss(prefab);
    const BossSpecialAttackSystem* specials = boss.Owner().Get<BossSpecialAttackSystem>();
    ASSERT_NE(specials, nullptr);
    PutHeroAt({0.0f, 0.0f, 4.0f});
    // The cast begins at about 0.5 s and charges for 2 s, so it is still on at 1.55 s and over at
    // 2.65 s.
    Play(0.55);
    ASSERT_TRUE(specials->IsCasting());

    // The hero runs off: a boss free to move would chase once its timer ran out.
    PutHeroAt({0.0f, 0.0f, 20.0f});
    Play(1.0);
    EXPECT_TRUE(specials->IsCasting());
    EXPECT_FLOAT_EQ(Speed(boss), 0.0f);
    Play(1.1);
    ASSERT_FALSE(specials->IsCasting());
    // Had the interval of 0.5 s run on during the cast, it would be long over and the boss would
    // chase by now.
    EXPECT_FLOAT_EQ(Speed(boss), 0.0f) << "the cool-down waited for the cast";
    Play(0.5);
    EXPECT_FLOAT_EQ(Speed(boss), 1.0f);
}

TEST_F(DungeonBossAITest, ASwingWhoseClipIsNeverTaggedHoldsItForAtLeastHalfASecondThenWarnsOnce) {
    DungeonEnemyPrefab prefab;
    prefab.attackInterval = 0.1f;
    prefab.attackAnimMaxSeconds = 0.2f;
    // The hit reaction is no "Attack" state.
    prefab.bossAttacks = {Row("GetHit", 3.0f)};
    Boss(prefab);
    PutHeroAt({0.0f, 0.0f, 1.0f});
    log::Recording log;
    // The swing starts at about 0.1 s. The limit of 0.2 s is raised to half a second, so the
    // warning is due at about 0.6 s: not yet at 0.55 s, but there at 0.65 s. Its text still names
    // the configured 0.2 s.
    Play(0.55);
    EXPECT_EQ(log.Count("never entered an 'Attack'-tagged state"), 0);
    Play(0.1);
    EXPECT_EQ(log.Count("never entered an 'Attack'-tagged state within 0.2s"), 1);
}

} // namespace
} // namespace ostras
