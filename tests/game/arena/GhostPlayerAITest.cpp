/*
 * Drives a ghost through whole frames of the real engine and judges it from outside, by its
 * health, its public fields and the name of the animation state it is in. The fixture readies
 * services, animations, effects and a hero; a helper then moves that hero and makes a ghost from
 * stats and a snapshot. Tests that need known skills replace the ghost's sword table before giving
 * levels or equipped ids, then step the engine so the ghost can choose. The hero is shared within
 * a test, so moving it changes the distance for any ghost still alive. Clip endings are sent by
 * hand as messages where a test must not wait for the animation.
 */
#include "game/arena/GhostPlayerAI.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/hero/view/AwakeningRewards.h"

namespace ostras {
namespace {

/// A hero standing at a chosen distance ahead of a ghost made from the real template, on a frame of 1/60 s.
class GhostPlayerAITest : public testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        // The fixed seed gives each test the same starting point for random draws.
        Services::Install({.seed = 7});
        ASSERT_TRUE(Animation::Load(Content::Root()));
        ASSERT_TRUE(Effects::Load(Content::Root()));
        Object& body = Object::Create("Hero");
        body.tag = "Player";
        body.Add<Animator>();
        hero = &body.Add<PlayerController>();
        // The hero gets its first frame before its health is set, so nothing the components do at
        // start-up can replace the numbers below.
        Engine::Step(FRAME);
        // Far more health than a ghost with 100 attack can remove in a few seconds, so the hero
        // stays a live target throughout.
        hero->stats.maxHP = hero->stats.currentHP = 100000.0f;
    }
    void TearDown() override { Engine::Shutdown(); }

    // Round numbers keep the expected health easy to work out: 100 damage is a tenth of the
    // maximum. Fields not set here keep their defaults; a test that needs regeneration or
    // reduction sets it on the returned copy.
    static GhostHeroStats Stats() {
        GhostHeroStats stats;
        stats.maxHP = 1000.0f;
        stats.attack = 100.0f;
        stats.attackSpeed = 1.0f;
        stats.moveSpeed = 5.0f;
        return stats;
    }

    /// A ghost at the origin facing +Z, set up as the battle scene does, with the hero `distance` ahead.
    GhostPlayerAI& Ghost(float distance, const std::string& weapon = "Sword", const std::string& affinity = "None",
                         GhostHeroStats stats = Stats()) {
        // The hero is already in place when the ghost is made, so the ghost's first frame sees the
        // intended distance.
        hero->Owner().SetPosition({0.0f, 0.0f, distance});
        GhostPlayerAI* made = GhostPlayerAI::Create(ZERO, NO_ROTATION);
        EXPECT_NE(made, nullptr);
        made->Init(stats, "Rival", 42);
        made->ApplySnapshot(weapon, affinity, R"({"rankIndex":0})");
        return *made;
    }

    /// Six animated records that cast from `Skill1`.. `Skill6`, all of priority 0 and range 5.
    static GhostSkillTable Table() {
        GhostSkillTable table(GhostPlayerAI::SKILL_SLOTS);
        for (size_t slot = 0; slot < table.size(); ++slot) {
            // Slots count from 0 and triggers from 1, so slot 4 shows up as `Skill5`. The distinct
            // names let a test tell from the animation which slot was cast.
            table[slot].animTrigger = "Skill" + std::to_string(slot + 1);
            table[slot].instantCast = false;
            table[slot].range = 5.0f;
        }
        return table;
    }

    /// The state the ghost's clips are playing or fading into.
    static std::string Playing(const GhostPlayerAI& ghost) {
        const Animator* anim = ghost.Owner().Get<Animator>();
        if (!anim) return {};
        return std::string(anim->IsInTransition() ? anim->NextStateInfo().name : anim->CurrentStateInfo().name);
    }

    static void Play(double seconds) {
        // Adding 1/60 repeatedly gathers rounding error. The small slack stops a sum that lands
        // just under `seconds` from running an extra frame: 0.5 s is meant to be 30 steps, not 31.
        for (double t = 0; t < seconds - 1e-9; t += FRAME) Engine::Step(FRAME);
    }

    Ref<PlayerController> hero;
};

TEST_F(GhostPlayerAITest, IsMadeAsAnEnemyBodyTheHerosBlowsFind) {
    GhostPlayerAI& ghost = Ghost(10.0f);
    Object& root = ghost.Owner();
    EXPECT_EQ(root.tag, "Enemy");
    EXPECT_EQ(EnemyBody::FindOn(root, EnemyBodyKind::Arena), &ghost);
    // The hero's swings search the enemy layer around them.
    Engine::Step(FRAME);
    std::vector<EnemyBody*> found;
    // The sphere reaches from z = 0 to z = 2, so it touches the ghost at the origin and stays
    // clear of the hero at 10. Each collider found adds an entry, so a second enemy-layer collider
    // on the ghost would fail the comparison below.
    for (const Collider* collider : Physics::OverlapSphere({0.0f, 0.9f, 1.0f}, 1.0f, Layers::Mask({"Enemy"})))
        found.push_back(EnemyBody::FindOn(collider->Owner()));
    EXPECT_EQ(found, std::vector<EnemyBody*>{&ghost});
    EXPECT_NE(root.Get<AwakeningRewards>(), nullptr);
    // The hero's side reads the body's own numbers.
    EXPECT_FLOAT_EQ(ghost.maxHP, 1000.0f);
    EXPECT_FLOAT_EQ(ghost.currentHP, 1000.0f);
    EXPECT_FLOAT_EQ(ghost.HPPercent(), 1.0f);
}

// The rows also cover the fallbacks: an empty weapon name gives a sword, and a scythe without the
// affinity still shows the Godslayer model while `IsGodslayer` stays false. Sword and scythe stop
// at 0.8 of their range (2.6 gives 2.08, 3.0 gives 2.4), but the staff stops at 5.0 of 6.0, so one
// ratio does not fit all three.
TEST_F(GhostPlayerAITest, SnapshotChoosesWeaponModelRangeAndClips) {
    struct Case {
        const char* weapon;
        const char* affinity;
        WeaponType type;
        bool godslayer;
        float range;
        float stopping;
        const char* model;
        const char* controller;
    };
    const Case cases[] = {
        {"", "None", WeaponType::Sword, false, 2.6f, 2.08f, "Divine sword", "ghost_sword"},
        {"Sword", "Divine", WeaponType::Sword, false, 2.6f, 2.08f, "Divine sword", "ghost_sword"},
        {"Sword", "Godslayer", WeaponType::Sword, true, 2.6f, 2.08f, "Godslayer sword", "ghost_sword"},
        {"DivineStaff", "", WeaponType::Staff, false, 6.0f, 5.0f, "Divine staff", "ghost_staff"},
        {"Staff", "Godslayer", WeaponType::Staff, true, 6.0f, 5.0f, "Godslayer staff", "ghost_staff"},
        {"GodslayerScythe", "Godslayer", WeaponType::Scythe, true, 3.0f, 2.4f, "Godslayer scythe", "ghost_scythe"},
        {"Scythe", "None", WeaponType::Scythe, false, 3.0f, 2.4f, "Godslayer scythe", "ghost_scythe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + "/" + c.affinity);
        GhostPlayerAI& ghost = Ghost(10.0f, c.weapon, c.affinity);
        EXPECT_EQ(ghost.Weapon(), c.type);
        EXPECT_EQ(ghost.IsGodslayer(), c.godslayer);
        EXPECT_FLOAT_EQ(ghost.AttackRange(), c.range);
        EXPECT_FLOAT_EQ(ghost.Owner().Get<NavAgent>()->stoppingDistance, c.stopping);
        // Collecting the active models and comparing the whole list proves both that the right one
        // is shown and that the other four are hidden.
        std::vector<std::string> shown;
        for (const Ref<Object>* model : {&ghost.divineSwordModel, &ghost.godslayerSwordModel, &ghost.divineStaffModel,
                                         &ghost.godslayerStaffModel, &ghost.godslayerScytheModel})
            if ((*model)->ActiveSelf()) shown.push_back((*model)->name);
        EXPECT_EQ(shown, std::vector<std::string>{c.model});
        EXPECT_EQ(ghost.Owner().Get<Animator>()->Controller(), Animation::Library()->FindController(c.controller));
        Destroy(ghost.Owner());
        // A frame after `Destroy` lets the removal finish before the next case puts a ghost in the
        // same spot.
        Engine::Step(FRAME);
    }
}

TEST_F(GhostPlayerAITest, LevelsSkipTheMasteryAndEquippedIdsPickTheUsableSlots) {
    GhostPlayerAI& ghost = Ghost(2.0f);
    ghost.swordSkills = Table();
    // Levels are 0-based after the mastery's entry; an array too short leaves level 1, a wild entry stays bounded.
    ghost.ApplySkillLevels({3, 0, 4, std::numeric_limits<int32_t>::max()}, {9, 9, 9}, {});
    std::vector<int32_t> levels;
    for (const GhostSkillConfig& cfg : ghost.ActiveSkills()) levels.push_back(cfg.skillLevel);
    EXPECT_EQ(levels[0], 1);
    EXPECT_EQ(levels[1], 5);
    EXPECT_GT(levels[2], 1);
    EXPECT_LT(levels[2], 100000);
    EXPECT_EQ((std::vector<int32_t>(levels.begin() + 3, levels.end())), (std::vector<int32_t>{1, 1, 1}));

    // Only 5 and 2 are equipped; of equal records the lower slot goes first, then the other once it cools down.
    ghost.ApplyEquippedSkills({5, 9, -1, 2}, {}, {});
    Engine::Step(FRAME);
    EXPECT_EQ(Playing(ghost), "Skill3");
    // Stands in for the end of the cast, freeing the ghost to choose again while slot 2 is still
    // cooling down.
    ghost.Owner().SendMessage("OnSkill3End");
    Engine::Step(FRAME);
    Play(0.6);
    EXPECT_EQ(Playing(ghost), "Skill6");
}

TEST_F(GhostPlayerAITest, WithoutEquippedIdsTheFirstFourSlotsServe) {
    GhostPlayerAI& ghost = Ghost(2.0f);
    GhostSkillTable table = Table();
    // A higher number wins, so among slots 0 to 3 the choice must fall on slot 3, seen as
    // `Skill4`.
    for (size_t slot = 0; slot < table.size(); ++slot) table[slot].priority = static_cast<int32_t>(slot);
    ghost.swordSkills = table;
    ghost.ApplyEquippedSkills({}, {}, {});
    Engine::Step(FRAME);
    // Slots 4 and 5 rank higher but are not equipped.
    EXPECT_EQ(Playing(ghost), "Skill4");
}

// Both distances lie inside both reaches, 8 and 5, so only the tie-break between equal priorities
// decides: at 2 the reach of 5 wins, at 4.5 the reach of 8.
TEST_F(GhostPlayerAITest, ChoosesTheShortestReachInMeleeAndTheLongestBeyond) {
    for (const auto& [distance, expected] : {std::pair{2.0f, "Skill2"}, std::pair{4.5f, "Skill1"}}) {
        SCOPED_TRACE(distance);
        GhostPlayerAI& ghost = Ghost(distance);
        GhostSkillTable table = Table();
        table[0].range = 8.0f;
        table[1].range = 5.0f;
        for (GhostSkillConfig& cfg : table) cfg.priority = 2;
        // Slots 2 and 3 share slot 1's reach of 5, so a lower priority keeps them out of the tie.
        // Slots 4 and 5 keep priority 2 but are left out by the equipped ids.
        table[2].priority = table[3].priority = 1;
        ghost.swordSkills = table;
        ghost.ApplyEquippedSkills({0, 1, 2, 3}, {}, {});
        Engine::Step(FRAME);
        EXPECT_EQ(Playing(ghost), expected);
        Destroy(ghost.Owner());
        Engine::Step(FRAME);
    }
}

// Slot 0 is an ordinary skill reaching 8, slot 1 a self buff with range 1 and the higher priority.
// At 6 the buff is chosen despite its range; at 12, where slot 0 cannot reach either, the ready
// buff must not hold the ghost back from running.
TEST_F(GhostPlayerAITest, BuffsIgnoreRangeInTheChoiceButNotInTheChase) {
    const auto buffGhost = [&](float distance) -> GhostPlayerAI& {
        GhostPlayerAI& ghost = Ghost(distance);
        GhostSkillTable table = Table();
        table[0].range = 8.0f;
        table[0].priority = 1;
        table[1].behavior = GhostSkillBehavior::SelfBuff;
        table[1].range = 1.0f;
        table[1].priority = 3;
        ghost.swordSkills = table;
        ghost.ApplyEquippedSkills({0, 1}, {}, {});
        return ghost;
    };
    // Within the beam's reach the buff, out of its own range, goes first.
    GhostPlayerAI& near = buffGhost(6.0f);
    Engine::Step(FRAME);
    EXPECT_EQ(Playing(near), "Skill2");
    Destroy(near.Owner());
    Engine::Step(FRAME);

    // Beyond every reach it keeps chasing.
    GhostPlayerAI& far = buffGhost(12.0f);
    Engine::Step(FRAME);
    EXPECT_EQ(Playing(far), "Run");
}

TEST_F(GhostPlayerAITest, CombosInReachAndStandsStillBeyondTheChaseRange) {
    GhostPlayerAI& ghost = Ghost(2.0f);
    GhostSkillTable table = Table();
    // Each record's range of 5 covers the hero at 2, yet with base cooldowns of 0 the basic combo
    // is expected instead of a skill.
    for (GhostSkillConfig& cfg : table) cfg.baseCooldown = 0.0f;
    ghost.swordSkills = table;
    Engine::Step(FRAME);
    EXPECT_EQ(Playing(ghost), "Attack1");
    // The step's end chains the next while the hero stays within reach.
    ghost.Owner().SendMessage("OnAttackEnd");
    Engine::Step(FRAME);
    EXPECT_EQ(Playing(ghost), "Attack2");
    // Out of reach the combo ends, and the ghost walks after the hero.
    hero->Owner().SetPosition({0.0f, 0.0f, 8.0f});
    ghost.Owner().SendMessage("OnAttackEnd");
    Play(1.2);
    EXPECT_EQ(Playing(ghost), "Run");
    hero->Owner().SetPosition({0.0f, 0.0f, 25.0f});
    Play(0.5);
    EXPECT_EQ(Playing(ghost), "Idle");
}

// The hero stands at 30, beyond the chase range, so the only health changes are the ones made
// here.
TEST_F(GhostPlayerAITest, DamageTakenMeetsTheFloorReductionAndWindows) {
    GhostHeroStats stats = Stats();
    stats.damageReduction = 0.95f;
    GhostPlayerAI& tough = Ghost(30.0f, "Sword", "None", stats);
    std::vector<float> taken;
    tough.OnDamageTaken.SubscribeForever([&](float amount) { taken.push_back(amount); });
    // 0.4 is raised to 1, then cut by 0.8 to 0.2. With the reduction first, the floor would bring
    // the result back up to 1. The 0.95 asked for is held at 0.8, so 100 becomes 20.
    tough.TakeDamageRaw(0.4f, false);
    tough.TakeDamageRaw(100.0f, true);
    // The floor of 1 comes before the reduction, which stops at 0.8.
    ASSERT_EQ(taken.size(), 2U);
    EXPECT_NEAR(taken[0], 0.2f, 1e-5f);
    EXPECT_NEAR(taken[1], 20.0f, 1e-4f);

    GhostPlayerAI& ghost = Ghost(30.0f);
    ghost.TakeDamage(0.4f, false, true);
    EXPECT_FLOAT_EQ(ghost.CurrentHP(), 999.0f);
    ghost.ApplyMitigationWindow(0.5f, 3.0f);
    // A weaker window opened meanwhile leaves the stronger one in force until it ends.
    ghost.ApplyMitigationWindow(0.2f, 1.1f);
    // A zero window lasting longer must neither cancel the 0.5 window nor extend it.
    ghost.ApplyMitigationWindow(0.0f, 10.0f);
    Play(2.0);
    // Two seconds in, the 0.5 window still holds although the 0.2 one has run out: 100 becomes 50,
    // and 999 drops to 949. At 3.1 s only the zero window remains, so the next hit takes the full
    // 100.
    ghost.TakeDamageRaw(100.0f, false);
    EXPECT_FLOAT_EQ(ghost.CurrentHP(), 949.0f);
    Play(1.1);
    ghost.TakeDamageRaw(100.0f, false);
    EXPECT_FLOAT_EQ(ghost.CurrentHP(), 849.0f);
    // A reduction beyond 0.9 still lets a tenth through.
    ghost.ApplyMitigationWindow(5.0f, 1.0f);
    ghost.TakeDamageRaw(100.0f, false);
    EXPECT_NEAR(ghost.CurrentHP(), 839.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ghost.currentHP, ghost.CurrentHP());
}

// The first 600 leaves 400, the second would go to -200 but health stops at 0, and the third must
// not raise `OnDeath` again. Healing a dead ghost returns 0 and does not revive it.
TEST_F(GhostPlayerAITest, DiesOnceAndThenTakesNothing) {
    GhostPlayerAI& ghost = Ghost(30.0f);
    int deaths = 0;
    ghost.OnDeath.SubscribeForever([&] { ++deaths; });
    ghost.TakeDamageRaw(600.0f, false);
    EXPECT_FALSE(ghost.IsDead());
    ghost.TakeDamageRaw(600.0f, false);
    ghost.TakeDamageRaw(600.0f, false);
    EXPECT_TRUE(ghost.IsDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(ghost.CurrentHP(), 0.0f);
    EXPECT_FLOAT_EQ(ghost.currentHP, 0.0f);
    EXPECT_FLOAT_EQ(ghost.Heal(500.0f), 0.0f);
    Play(0.5);
    EXPECT_EQ(Playing(ghost), "Die");
}

TEST_F(GhostPlayerAITest, RegeneratesWhileFightingAndStopsWhenStopped) {
    GhostHeroStats stats = Stats();
    // A share of maximum health per second: 0.1 of 1000 turns 500 into about 600 after one second.
    // The tolerance of 2 covers one frame's gain of roughly 1.67, and ten more seconds must stop
    // at the maximum.
    stats.hpRegen = 0.1f;
    GhostPlayerAI& ghost = Ghost(30.0f, "Sword", "None", stats);
    ghost.TakeDamageRaw(500.0f, false);
    Play(1.0);
    EXPECT_NEAR(ghost.CurrentHP(), 600.0f, 2.0f);
    Play(10.0);
    EXPECT_FLOAT_EQ(ghost.CurrentHP(), 1000.0f);

    ghost.TakeDamageRaw(500.0f, false);
    // The hero moves into striking distance first, so the idle state and unchanged health below
    // come from `StopFighting` and not from an absent target.
    hero->Owner().SetPosition({0.0f, 0.0f, 2.0f});
    ghost.StopFighting();
    Play(1.0);
    EXPECT_FLOAT_EQ(ghost.CurrentHP(), 500.0f);
    EXPECT_FALSE(ghost.IsDead());
    EXPECT_EQ(Playing(ghost), "Idle");
}

// Each wild number fills all the listed stats at once, together with weapon and affinity strings
// that match no plain name. The ghost must still start alive with finite health of at least 1,
// survive a second of frames, and be killable.
TEST_F(GhostPlayerAITest, AnySnapshotGivesAFight) {
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(), -1.0f};
    for (const float value : wild) {
        SCOPED_TRACE(value);
        GhostHeroStats stats;
        for (float* field : {&stats.maxHP, &stats.attack, &stats.defense, &stats.magicResist, &stats.critChance,
                             &stats.critDamage, &stats.attackSpeed, &stats.moveSpeed, &stats.hpRegen, &stats.rage,
                             &stats.damageReduction, &stats.lifesteal, &stats.cooldownReduction})
            *field = value;
        GhostPlayerAI& ghost = Ghost(2.0f, "Staff\nScythe", "\"}{", stats);
        ghost.ApplyPassiveRanks({-5, std::numeric_limits<int32_t>::min(), 1 << 30});
        // The arrays cover negative entries, far more entries than there are slots, and none at
        // all; each resulting level must still be at least 1.
        ghost.ApplySkillLevels({-3, -100, std::numeric_limits<int32_t>::min()}, std::vector<int32_t>(500, 7), {});
        ghost.ApplyEquippedSkills({std::numeric_limits<int32_t>::min(), 3}, {}, std::vector<int32_t>(100, 1));
        EXPECT_TRUE(std::isfinite(ghost.MaxHP()));
        EXPECT_GE(ghost.MaxHP(), 1.0f);
        EXPECT_FALSE(ghost.IsDead());
        for (const GhostSkillConfig& cfg : ghost.ActiveSkills()) EXPECT_GE(cfg.skillLevel, 1);
        Play(1.0);
        // Infinite damage meets wild defences here. Were the arithmetic to leave health as NaN,
        // comparisons with it would be false and a death check could miss it, so `IsDead` is
        // tested explicitly.
        ghost.TakeDamageRaw(std::numeric_limits<float>::infinity(), true);
        EXPECT_TRUE(ghost.IsDead());
        Destroy(ghost.Owner());
        Engine::Step(FRAME);
    }
}

} // namespace
} // namespace ostras
