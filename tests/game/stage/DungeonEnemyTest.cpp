/*
 * Checks the bodies that dungeon enemies are made of, and the library that holds their content. In
 * the first half the fixture registers a grunt and an archer, Body spawns and initialises one, and
 * the tests call TakeDamage or OnAttackHit themselves instead of waiting for the body to fight.
 * Frames are run only where time matters, as for mitigation windows, regeneration and removal
 * after death. The second half has no hero: it loads the clips, effects and sounds, spoils one
 * field of a valid prefab at a time and reads the problem reported.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/FigureRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/EnemyTarget.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "game/stage/EnemyProjectile.h"
#include "tests/game/stage/EnemyFixture.h"

namespace ostras {
namespace {

/// The hero of the enemy fixture and two bodies made in code: a melee grunt and an archer.
class DungeonEnemyTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        DungeonEnemyPrefab grunt;
        grunt.enemyName = "Grunt";
        grunt.figure = "goblin";
        grunt.attackRange = 2.0f;
        grunt.stoppingDistance = 1.5f;
        // The archer starts as a copy of the grunt, so it shares the figure and the stopping
        // distance.
        DungeonEnemyPrefab archer = grunt;
        archer.enemyName = "Archer";
        archer.attackRange = 6.0f;
        archer.damageTag = DamageTag::RangedPhysic;
        // A ranged tag and a projectile belong together: the library refuses either one without
        // the other.
        archer.projectilePrefab = "arrow_bolt";
        DungeonEnemyLibrary library;
        library.bodies.emplace("grunt", std::make_shared<const DungeonEnemyPrefab>(grunt));
        library.bodies.emplace("archer", std::make_shared<const DungeonEnemyPrefab>(archer));
        DungeonEnemyLibrary::Use(std::move(library));
    }

    /// A live body at `at`, facing +Z, with 1000 HP and an attack of 100.
    static DungeonEnemyBase& Body(std::string_view name = "grunt", Vec3 at = ZERO) {
        DungeonEnemyBase* body = DungeonEnemyBase::Create(name, at, NO_ROTATION, nullptr);
        EXPECT_NE(body, nullptr);
        // The last two arguments are defense and magic resist; at 0 they leave the damage figures
        // below unreduced.
        body->Init(1000.0f, 100.0f, 0.0f, 0.0f);
        return *body;
    }

    // Counts the projectiles now in the world, so a shot counts for as long as it exists.
    static int Shots() { return static_cast<int>(World::FindAll<EnemyProjectile>().size()); }
};

TEST_F(DungeonEnemyTest, IsMadeFromItsContentAsAnEnemyTheHerosBlowsFind) {
    log::Recording log;
    // An unknown name gives null and a log line that quotes it.
    EXPECT_EQ(DungeonEnemyBase::Create("nobody", ZERO, NO_ROTATION, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("\"nobody\""));

    DungeonEnemyBase* made = DungeonEnemyBase::Create("archer", {1.0f, 0.0f, 2.0f}, NO_ROTATION, nullptr);
    ASSERT_NE(made, nullptr);
    DungeonEnemyBase& archer = *made;
    // Without Init there is no HP to take a share of, and the percentage reads 0.
    EXPECT_FLOAT_EQ(archer.HPPercent(), 0.0f) << "never initialised";
    archer.Init(500.0f, 30.0f, 4.0f, 6.0f);
    Object& root = archer.Owner();
    EXPECT_EQ(root.tag, "Enemy");
    EXPECT_EQ(root.layer, Layers::Find("Enemy"));
    EXPECT_EQ(root.Position(), (Vec3{1.0f, 0.0f, 2.0f}));
    EXPECT_NE(root.Get<Animator>(), nullptr) << "the clips' events reach the root";
    EXPECT_EQ(root.GetAllInChildren<Collider>(true).size(), 1u);
    EXPECT_EQ(archer.damageTag, DamageTag::RangedPhysic);
    EXPECT_FLOAT_EQ(archer.maxHP, 500.0f);
    EXPECT_FLOAT_EQ(archer.defense, 4.0f);

    // The hero's targeting sees it as any enemy, and may execute it until it is marked a boss.
    EnemyTarget target = EnemyTarget::FromScenode(&root);
    EXPECT_TRUE(target.isValid);
    EXPECT_EQ(target.Body().Get(), &archer);
    EXPECT_FLOAT_EQ(target.magicResist, 6.0f);
    EXPECT_TRUE(target.canBeExecuted);
    archer.SetIsBoss(true);
    // The target is taken anew after each change of the boss mark, so that the flag reflects the
    // body as it is now.
    EXPECT_FALSE(EnemyTarget::FromScenode(&root).canBeExecuted);
    target.TakeDamage(100.0f, false, true);
    // The full 100 comes off in spite of 4 defense and 6 magic resist: a hit that arrives here is
    // not reduced by either.
    EXPECT_FLOAT_EQ(archer.currentHP, 400.0f);
    archer.SetIsBoss(false);
    float reaped = 0.0f;
    EXPECT_TRUE(EnemyTarget::FromScenode(&root).TryExecuteKill(reaped));
    // An execution hands back the HP it took, here the 400 that were left.
    EXPECT_FLOAT_EQ(reaped, 400.0f);
    EXPECT_TRUE(archer.IsDead());
}

TEST_F(DungeonEnemyTest, AHitGoesThroughTheMultiplierWindowAndShieldAndIsReportedWhole) {
    Object& popups = Object::Create("Popups");
    popups.Add<DamagePopupConfig>();
    DungeonEnemyBase& body = Body();
    std::vector<float> reported;
    body.OnDamageDealt.Subscribe(body, [&](float damage) { reported.push_back(damage); });

    body.AddShield(80.0f);
    body.AddShield(50.0f);
    EXPECT_FLOAT_EQ(body.ShieldHP(), 50.0f) << "a shield replaces the one left";
    body.AddShield(30.0f);
    // The shield takes 30 and the remaining 70 come off the HP: 1000 - 70 = 930. Each part has its
    // own popup, the absorbed one in brackets.
    body.TakeDamage(100.0f, false, false);
    EXPECT_FLOAT_EQ(body.ShieldHP(), 0.0f);
    EXPECT_FLOAT_EQ(body.currentHP, 930.0f);
    std::vector<std::string> shown;
    for (DamagePopup* popup : World::FindAll<DamagePopup>()) shown.push_back(popup->Label()->Get());
    EXPECT_EQ(shown, (std::vector<std::string>{"(30)", "70"}));

    // A negative multiplier is raised to 0, so a hit can't turn into healing.
    body.SetIncomingDamageMultiplier(-1.0f);
    EXPECT_FLOAT_EQ(body.IncomingDamageMultiplier(), 0.0f);
    body.SetIncomingDamageMultiplier(2.0f);
    body.ApplyMitigationWindow(0.5f, 1.0f);
    // The multiplier and the window both apply: 100 × 2 × (1 - 0.5) = 100, and 930 becomes 830.
    body.TakeDamage(100.0f, false, true);
    EXPECT_FLOAT_EQ(body.currentHP, 830.0f);

    // Immortal: reported and shown in full, but it keeps its HP.
    body.SetImmortal(true);
    // No frame has passed, so the window still offsets the multiplier: 5000 × 2 × 0.5 = 5000.
    body.TakeDamage(5000.0f, true, true);
    EXPECT_FLOAT_EQ(body.currentHP, 830.0f);
    EXPECT_FALSE(body.IsDead());
    // The first entry is 100 and not 70, since the part that the shield took is reported too.
    EXPECT_EQ(reported, (std::vector<float>{100.0f, 100.0f, 5000.0f}));

    // Vanished or dead, a hit is not taken and not reported.
    body.SetImmortal(false);
    body.SetVanished(true);
    body.TakeDamage(100.0f, false, false);
    body.SetVanished(false);
    EXPECT_FLOAT_EQ(body.currentHP, 830.0f);
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(DungeonEnemyTest, AStrongerMitigationWindowHoldsAndOnlyAnEqualOrStrongerOneResetsItsEnd) {
    DungeonEnemyBase& body = Body();
    body.ApplyMitigationWindow(0.95f, 4.0f);
    EXPECT_FLOAT_EQ(body.GetMitigationMultiplier(), 1.0f - 0.9f) << "at most 90 % is taken off";
    Play(2.0);
    // A weaker call keeps the stronger factor but can still move the end: from 4 s to 2 + 10 = 12
    // s. At 11 s the 90 % therefore still holds.
    body.ApplyMitigationWindow(0.5f, 10.0f);
    Play(9.0);
    EXPECT_FLOAT_EQ(body.GetMitigationMultiplier(), 1.0f - 0.9f) << "lengthened to 10 s after the weaker call";
    body.ApplyMitigationWindow(0.95f, 1.0f);
    Play(1.1);
    EXPECT_FLOAT_EQ(body.GetMitigationMultiplier(), 1.0f) << "the stronger call cut the end short";
}

TEST_F(DungeonEnemyTest, SettersClampAndTheDeadOrEmptyHealNothing) {
    DungeonEnemyBase& body = Body();
    body.SetLifeSteal(1.5f);
    body.SetCritResist(0.9f);
    // Raised to the floor of 0.05, which keeps the interval above zero.
    body.SetAttackIntervalMultiplier(0.0f);
    EXPECT_FLOAT_EQ(body.lifeSteal, 1.0f);
    EXPECT_FLOAT_EQ(body.GetCritResist(), 0.75f);
    EXPECT_FLOAT_EQ(body.EffectiveAttackInterval(), body.attackInterval * 0.05f);

    body.currentHP = 990.0f;
    // Heal returns what was gained and not what was asked for: from 990 only 10 fit below the
    // maximum of 1000.
    EXPECT_FLOAT_EQ(body.Heal(50.0f), 10.0f);
    EXPECT_FLOAT_EQ(body.Heal(-5.0f), 0.0f);

    // Regeneration lifts a wounded body, not one at 0 HP.
    body.SetHPRegen(0.1f);
    body.isStationary = true;
    body.currentHP = 500.0f;
    Play(1.0);
    EXPECT_NEAR(body.currentHP, 600.0f, 2.0f);
    // Set directly rather than by a hit, so the body stands at 0 HP without having gone through
    // its death.
    body.currentHP = 0.0f;
    Play(1.0);
    EXPECT_FLOAT_EQ(body.currentHP, 0.0f);
}

TEST_F(DungeonEnemyTest, AMeleeBlowReachesTwiceItsRangeOverTheFrontHalf) {
    struct Case {
        Vec3 hero;
        bool hit;
    };
    // The range of 2 m gives a reach of 4 m, so 3.9 hits and 4.1 misses. A hero exactly at the
    // side, at a right angle to the facing, is still hit; 0.3 m further back is not.
    for (auto [at, hit] : {Case{{0.0f, 0.0f, 3.9f}, true},
                           {{0.0f, 0.0f, 4.1f}, false},
                           {{3.0f, 0.0f, 0.0f}, true},
                           {{3.0f, 0.0f, -0.3f}, false}}) {
        DungeonEnemyBase& body = Body();
        body.isStationary = true;
        body.SetLifeSteal(0.5f);
        // Half of the maximum leaves room for the life steal to show.
        body.currentHP = 500.0f;
        // HeroLost measures from full HP, so the hero is restored before each case.
        hero->stats.currentHP = HERO_HP;
        hero->Owner().SetPosition(at);
        body.OnAttackHit();
        EXPECT_EQ(HeroLost() > 0.0f, hit) << at.x << ", " << at.z;
        // Holds for a miss as well: nothing lost, nothing healed.
        EXPECT_FLOAT_EQ(body.currentHP, 500.0f + 0.5f * HeroLost()) << "it heals by half of what the hero lost";
        Destroy(body.Owner());
        // One frame after the removal, before the next body is made at the same spot.
        Engine::Step(FRAME);
    }

    // A share of the hero's max HP never takes the last point.
    DungeonEnemyBase& body = Body();
    body.isStationary = true;
    body.percentMaxHpDamage = 0.5f;
    hero->Owner().SetPosition({0.0f, 0.0f, 1.0f});
    // Half of 10000 is 5000, far more than the single point left, and still the hero keeps it.
    hero->stats.currentHP = 1.0f;
    body.OnAttackHit();
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 1.0f);
    EXPECT_FALSE(hero->IsDead());
}

TEST_F(DungeonEnemyTest, ARangedBodyShootsWithinHalfAgainItsRangeAndOnlySaysSoBeyond) {
    DungeonEnemyBase& archer = Body("archer");
    archer.isStationary = true;
    log::Recording log;
    // The range of 6 m is stretched to 9 m, so 8.9 fires and 9.1 does not.
    hero->Owner().SetPosition({0.0f, 0.0f, 8.9f});
    archer.OnAttackHit();
    EXPECT_EQ(Shots(), 1);
    hero->Owner().SetPosition({0.0f, 0.0f, 9.1f});
    archer.OnAttackHit();
    // No frame has run since the first shot, so that one is still counted and no second has joined
    // it.
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(log.Count("Held fire"), 1);
}

TEST_F(DungeonEnemyTest, ASparkTakesTheBodyOutOfReachForOneFrameAndDeathForGood) {
    // Loaded in this test because the spark named below has to be found for the hit to show it.
    ASSERT_TRUE(Effects::Load(Content::Root()));
    DungeonEnemyBase& body = Body();
    body.isStationary = true;
    body.hitParticlePrefab = "hit_sparks";
    Collider* collider = body.Owner().Get<Collider>();
    body.TakeDamage(10.0f, false, false);
    // With a spark set, the collider goes off within the hit itself and comes back in the next
    // frame.
    EXPECT_FALSE(collider->IsEnabled());
    Engine::Step(FRAME);
    EXPECT_TRUE(collider->IsEnabled());

    int deaths = 0;
    body.OnDied.Subscribe(body, [&](DungeonEnemyBase&) { ++deaths; });
    // A handle that turns false once the body is removed; the plain reference must not be used
    // after that.
    Ref<DungeonEnemyBase> held = &body;
    body.TakeDamage(5000.0f, false, false);
    // The second blow finds the body dead, so OnDied is raised once.
    body.TakeDamage(5000.0f, false, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(body.IsDead());
    EXPECT_FLOAT_EQ(body.currentHP, 0.0f);
    Engine::Step(FRAME);
    // One frame more than the spark needs, so a collider switched back on by it would be noticed.
    Engine::Step(FRAME);
    EXPECT_FALSE(collider->IsEnabled()) << "the spark's frame is over, but the dead stay out of reach";
    Play(0.15);
    EXPECT_FALSE(held) << "removed after its dissolve";
}

TEST_F(DungeonEnemyTest, AVanishedBodyIsHiddenAndUntouchableUntilItReturns) {
    DungeonEnemyBase& body = Body();
    body.SetVanished(true);
    EXPECT_TRUE(body.IsVanished());
    // Collider and figure go off together and come back together, so it is never hit unseen or
    // seen but out of reach.
    EXPECT_FALSE(body.Owner().Get<Collider>()->IsEnabled());
    EXPECT_FALSE(body.Owner().Get<FigureRenderer>()->IsEnabled());
    body.SetVanished(false);
    EXPECT_TRUE(body.Owner().Get<Collider>()->IsEnabled());
    EXPECT_TRUE(body.Owner().Get<FigureRenderer>()->IsEnabled());
    body.TeleportTo({5.0f, 0.0f, 5.0f});
    EXPECT_EQ(body.Owner().Position(), (Vec3{5.0f, 0.0f, 5.0f})) << "exactly there without a mesh";
}

class DungeonEnemyLibraryTest : public testing::Test {
protected:
    /// A special of that kind that plays no clip, or the one named.
    static BossSpecialAttackConfig Special(SpecialAttackType type, const char* trigger = "") {
        BossSpecialAttackConfig cfg;
        cfg.type = type;
        // Written even when empty: a trigger that the figure's controller lacks is a fault of its
        // own and could be reported in place of the one under test.
        cfg.animTrigger = trigger;
        return cfg;
    }

    void SetUp() override {
        // Problem looks names up among the loaded clips, effects and sounds, so all three come
        // first.
        ASSERT_TRUE(Animation::Load(Content::Root()));
        ASSERT_TRUE(Effects::Load(Content::Root()));
        ASSERT_TRUE(Sounds::Load(Content::Root()));
    }
    void TearDown() override { Engine::Shutdown(); }
};

// The unspoiled prefab must pass first; only then does a refusal below come from the one change
// made to it.
TEST_F(DungeonEnemyLibraryTest, RefusesABodyThatWouldFailInPlay) {
    DungeonEnemyPrefab sound;
    sound.figure = "goblin";
    ASSERT_EQ(DungeonEnemyLibrary::Problem(sound), std::nullopt);
    DungeonEnemyPrefab vanishing = sound;
    vanishing.specials.specialAttacks = {Special(SpecialAttackType::MirrorImage)};
    EXPECT_EQ(DungeonEnemyLibrary::Problem(vanishing), std::nullopt) << "a dungeon body may vanish";
    struct Case {
        void (*spoil)(DungeonEnemyPrefab&);
        // Part of the expected message, starting with the path of the field, where a list entry is
        // named by its index.
        const char* fault;
    };
    // The first entry spells out Case so that the element type can be deduced; the others are bare
    // braces.
    for (auto [spoil, fault] : {
             Case{[](DungeonEnemyPrefab& b) { b.figure = "nobody"; }, "figure: no figure"},
             {[](DungeonEnemyPrefab& b) { b.damageTag = DamageTag::RangedMagic; }, "projectilePrefab:"},
             {[](DungeonEnemyPrefab& b) { b.projectilePrefab = "arrow_bolt"; }, "damageTag:"},
             {[](DungeonEnemyPrefab& b) { b.attackRange = 2.0f; }, "attackRange: 2 does not reach"},
             {[](DungeonEnemyPrefab& b) { b.bossAttacks = {{.attackRange = 1.5f}}; }, "bossAttacks.0.attackRange"},
             {[](DungeonEnemyPrefab& b) { b.bossAttacks = {{.triggerName = ""}}; }, "bossAttacks.0.triggerName"},
             {[](DungeonEnemyPrefab& b) { b.bossAttacks = {{.damageTag = DamageTag::RangedPhysic}}; },
              "bossAttacks.0.damageTag"},
             {[](DungeonEnemyPrefab& b) { b.hitParticlePrefab = "no_such_spark"; }, "hitParticlePrefab: no effect"},
             // A special is held to what a main-map boss's is, but for the kinds that need a dungeon body.
             {[](DungeonEnemyPrefab& b) {
                  b.specials.specialAttacks = {Special(SpecialAttackType::Slash)};
                  b.specials.specialAttacks[0].slashRange = 1.5f;
              },
              "specials.specialAttacks.0.slashRange: 1.5 does not reach"},
             {[](DungeonEnemyPrefab& b) { b.specials.specialAttacks = {Special(SpecialAttackType::AOE, "Slam")}; },
              "specials.specialAttacks.0.animTrigger: no trigger \"Slam\""},
             {[](DungeonEnemyPrefab& b) {
                  b.specials.specialAttacks = {Special(SpecialAttackType::SoulDrain)};
                  // This parameter has to be a bool of the controller, unlike animTrigger, which
                  // has to be a trigger.
                  b.specials.specialAttacks[0].soulDrainAnimTrigger = "Attack";
              },
              "specials.specialAttacks.0.soulDrainAnimTrigger: no bool \"Attack\""},
             {[](DungeonEnemyPrefab& b) {
                  b.specials.specialAttacks = {Special(SpecialAttackType::MirrorImage)};
                  b.specials.specialAttacks[0].castSFX = "no_such_sound";
              },
              "specials.specialAttacks.0.castSFX: no sound"},
             {[](DungeonEnemyPrefab& b) {
                  b.specials.specialAttacks = {Special(SpecialAttackType::AOE)};
                  b.specials.specialAttacks[0].aoeCircleVFX = "nothing";
              },
              "specials.specialAttacks.0.aoeCircleVFX: no effect"},
             {[](DungeonEnemyPrefab& b) {
                  b.specials.specialAttacks = {Special(SpecialAttackType::Slam)};
                  b.specials.specialAttacks[0].slamVFXSpawnPoint = "nowhere";
              },
              "specials.specialAttacks.0.slamVFXSpawnPoint: no point"},
         }) {
        // A fresh copy for each case, so that faults don't add up.
        DungeonEnemyPrefab body = sound;
        spoil(body);
        std::optional<std::string> problem = DungeonEnemyLibrary::Problem(body);
        // Stops here when nothing was reported, since the next line reads the text.
        ASSERT_TRUE(problem) << fault;
        EXPECT_NE(problem->find(fault), std::string::npos) << *problem;
    }
}

TEST_F(DungeonEnemyLibraryTest, TheShippedBodiesLoad) {
    // As the game loads them: the sounds first, which the gods' specials name.
    ASSERT_TRUE(Sounds::Load(Content::Root()));
    Result<const DungeonEnemyLibrary*> loaded = DungeonEnemyLibrary::Load(Content::Root());
    ASSERT_TRUE(loaded) << loaded.error;
    // A library without bodies could load without an error too, so the count is checked as well.
    EXPECT_FALSE((*loaded)->bodies.empty());
}

} // namespace
} // namespace ostras
