/*
 * Checks the ghost's skills both as data and in play. Some tests load the skill tables from the
 * shipped content or from broken JSON and look at the records or the error; the others cast one
 * skill at a time in a scene with the hero. Those follow one path: AddGhost places the ghost, Cast
 * puts a config in slot 0 and runs its behavior, Play moves time on, and positions, health, slows
 * or the log are then compared. Skills that wait for their clip also need OnSkillHit before they
 * act.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/arena/GhostPlayerAI.h"
#include "game/arena/GhostSkillLibrary.h"
#include "game/hero/PlayerController.h"
#include "game/skills/SkillSlotData.h"
#include "game/skills/SkillSystem.h"
#include "tests/game/hero/HeroFixture.h"

namespace ostras::test {
namespace {

/// A ghost standing `at`, facing +Z, beside the knight of the hero fixture at the origin; its sword slots are
/// whatever a test puts there.
struct GhostSkillsFixture : HeroFixture {
    // Set by AddGhost and replaced on each call. Once a test has destroyed the owner, nothing may
    // read this, GhostAt included, until the next AddGhost.
    GhostPlayerAI* ghost = nullptr;
    // Also holds messages from a test's own set-up, so a test clears it before it counts.
    log::Recording logged;

    // The position is set before the component is added, so the ghost is in place from the start,
    // and one frame runs before the test touches it.
    GhostPlayerAI& AddGhost(Vec3 at) {
        Object& body = Object::Create("Ghost");
        body.tag = "Enemy";
        body.SetPosition(at);
        ghost = &body.Add<GhostPlayerAI>();
        Step();
        return *ghost;
    }
    /// Casts `skill` from slot 0, as the ghost does after its clip has started.
    void Cast(const GhostSkillConfig& skill) {
        // The slot gets a copy and that copy is what runs, so a test's own config is not changed
        // by the cast. Slot 0 is also the one OnSkillHit(0) refers to later.
        ghost->swordSkills[0] = skill;
        ghost->RunBehaviorAtCast(0, ghost->swordSkills[0]);
    }
    Vec3 HeroAt() const { return Root().Position(); }
    Vec3 GhostAt() const { return ghost->Owner().Position(); }
};

// Every other field keeps its default, so the distances the tests expect, such as the 7 m dash and
// the pull to 1.75 m, rest on the defaults of GhostSkillConfig and change with them.
GhostSkillConfig SkillOf(GhostSkillBehavior behavior) {
    GhostSkillConfig skill;
    skill.behavior = behavior;
    return skill;
}

// The set drops repeats: three tables of six give 18 slots, and among them 13 different behaviours
// must turn up. Replacing the last use of one behaviour with another therefore fails here.
TEST(GhostSkillLibrary, TheShippedSkillsGiveEveryWeaponSixCastableSlotsAndReachAllThirteenBehaviours) {
    auto loaded = GhostSkillLibrary::Load(Content::Root());
    ASSERT_TRUE(loaded) << loaded.error;
    const GhostSkillTables& tables = (*loaded)->tables;
    std::set<GhostSkillBehavior> reached;
    for (const GhostSkillTable* table : {&tables.sword, &tables.staff, &tables.scythe}) {
        // An ASSERT, because the checks after the loop index slots up to 5 directly.
        ASSERT_EQ(table->size(), 6u);
        for (size_t slot = 0; slot < table->size(); ++slot) {
            const GhostSkillConfig& skill = (*table)[slot];
            reached.insert(skill.behavior);
            // Triggers count from 1 and slots from 0: slot 0 plays "Skill1", slot 5 "Skill6".
            EXPECT_EQ(skill.animTrigger, "Skill" + std::to_string(slot + 1)) << "the clips play by slot";
            EXPECT_GT(skill.baseCooldown, 0.0f) << skill.animTrigger << " would never be cast";
            EXPECT_EQ(skill.skillLevel, 1) << "the level is the snapshot's";
        }
    }
    EXPECT_EQ(reached.size(), 13u);
    // The sword's buff is a share of crit chance: 5 % a level, never a 200 % one.
    GhostSkillConfig fervor = tables.sword[4];
    ASSERT_EQ(fervor.behavior, GhostSkillBehavior::SelfBuff);
    fervor.skillLevel = 7; // the hero's level 6, its highest
    // The ghost's level is one above the hero's, which starts at 0. Level 7 is thus six steps of 5
    // %, which makes 0.30.
    EXPECT_NEAR(fervor.GetDamageMultiplier(), 0.30f, 1e-5f);
    EXPECT_TRUE(tables.scythe[0].canExecute);
    EXPECT_TRUE(tables.scythe[5].detonatesStacks);
    EXPECT_GT(tables.staff[2].knockbackDistance, 0.0f);
    // No fixture surrounds this test, so it shuts the engine down itself.
    Engine::Shutdown();
}

// The hero's built-in rows supply the expected values, so a change to either side's damage or
// cooldown growth that the other does not follow fails here.
TEST_F(GhostSkillsFixture, AtTheSnapshotsLevelsEveryShippedSkillHitsAndWaitsAsTheHerosOwn) {
    AddGhost({0, 0, 6});
    // Loading makes the library current, and the next line dereferences it.
    ASSERT_TRUE(GhostSkillLibrary::Load(Content::Root()));
    const GhostSkillTables& shipped = GhostSkillLibrary::Current()->tables;
    ghost->swordSkills = shipped.sword;
    ghost->staffSkills = shipped.staff;
    ghost->scytheSkills = shipped.scythe;
    const std::vector<WeaponSkillSet> hero = SkillSystem::BuiltInWeaponSets();
    ASSERT_EQ(hero.size(), 3u);
    for (const char* weapon : {"Sword", "Staff", "Scythe"}) {
        ghost->ApplySnapshot(weapon, "Divine", "");
        // The ghost's weapon value is used as an index into the hero's sets, so both must list the
        // weapons in the same order.
        const auto index = static_cast<size_t>(ghost->Weapon());
        const std::vector<SkillSlotData>& rows = hero[index].skills;
        // Row 0 is the basic attack and rows 1 to 6 are the skills, which is why slot 0 is
        // compared with row 1 below.
        ASSERT_EQ(rows.size(), 7u);
        for (const int32_t level : {0, 5, 10}) {
            // The snapshot's 0-based levels, the basic attack's mastery first.
            const std::vector<int32_t> levels(rows.size(), level);
            ghost->ApplySkillLevels(levels, levels, levels);
            for (size_t slot = 0; slot < GHOST_SKILL_SLOTS; ++slot) {
                // A copy, since the level is written into it.
                SkillSlotData row = rows[slot + 1];
                row.currentLevel = level;
                const GhostSkillConfig& skill = ghost->ActiveSkills()[slot];
                SCOPED_TRACE(row.skillName + " at level " + std::to_string(level));
                // The ghost keeps a factor and the hero a percentage: 2.7 on one side is 270 on
                // the other.
                EXPECT_NEAR(skill.GetDamageMultiplier() * 100.0f, row.GetDamagePercent(), 1e-3f);
                EXPECT_NEAR(skill.GetCooldown(), row.GetCooldown(), 1e-4f);
            }
        }
    }
    // The hero's own examples: Phantom Slash at 15 and Soul Harvest at 10.
    ghost->ApplySnapshot("Sword", "Divine", "");
    // Entry 1 is slot 0, because entry 0 belongs to the basic attack. Lists may be shorter than
    // seven entries, or empty for weapons not in hand.
    ghost->ApplySkillLevels({0, 15}, {}, {});
    EXPECT_NEAR(ghost->ActiveSkills()[0].GetDamageMultiplier(), 2.7f, 1e-5f);
    EXPECT_NEAR(ghost->ActiveSkills()[0].GetCooldown(), 4.5f, 1e-5f);
    ghost->ApplySnapshot("Scythe", "Godslayer", "");
    // By the same shift, the 10 in entry 4 reaches slot 3.
    ghost->ApplySkillLevels({}, {}, {0, 0, 0, 0, 10});
    EXPECT_NEAR(ghost->ActiveSkills()[3].GetDamageMultiplier(), 16.0f, 1e-4f);
    EXPECT_NEAR(ghost->ActiveSkills()[3].GetCooldown(), 20.0f, 1e-5f);
}

// Each case breaks only the sword table, while staff and scythe get six plain records, so the
// place named in the error can be predicted.
TEST(GhostSkillLibrary, RefusesWhatWouldFailInPlayNamingThePlace) {
    const std::string six = R"({"animTrigger":"Skill1"},{},{},{},{},{})";
    struct Case {
        std::string sword;
        // A part of the message to look for, not the whole of it.
        const char* fault;
    };
    // The cases are one record too few, a trigger beyond the sixth slot, two negative amounts and
    // an unknown behaviour. Places in the error count from 0, so sword.2 is the third record.
    for (const auto& [sword, fault] : {Case{R"({},{},{},{},{})", "sword: 5 records"},
                                       {R"({"animTrigger":"Skill7"},{},{},{},{},{})", "sword.0.animTrigger"},
                                       {R"({},{},{"aoeRadius":-1},{},{},{})", "sword.2.aoeRadius"},
                                       {R"({},{},{},{"burstCount":-2},{},{})", "sword.3.burstCount"},
                                       {R"({},{},{},{},{},{"behavior":"Teleport"})", "behavior"}}) {
        const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "ghost-skills-refused";
        std::filesystem::create_directories(root / "arena");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Load reads it. Opening it again truncates the file of the previous case.
        std::ofstream(root / "arena" / "ghost_skills.json")
            << R"({"sword":[)" << sword << R"(],"staff":[)" << six << R"(],"scythe":[)" << six << "]}";
        auto loaded = GhostSkillLibrary::Load(root);
        ASSERT_FALSE(loaded) << sword;
        EXPECT_NE(loaded.error.find(fault), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find("arena/ghost_skills.json"), std::string::npos) << loaded.error;
    }
    Engine::Shutdown();
}

TEST_F(GhostSkillsFixture, OnlySkillsWhoseDamageComesFromTheirClipRefuseAnInstantCastAndSayItOnce) {
    AddGhost({0, 0, 6});
    struct Case {
        GhostSkillBehavior behavior;
        bool onHitEvent;
        bool instant;
    };
    // DashForward appears twice because dashOnHitEvent decides it: damage at the clip's event
    // refuses the instant cast, damage at the cast allows it. instantCast is on by default, or the
    // cases that expect true could not pass.
    for (auto [behavior, onHitEvent, instant] : {Case{GhostSkillBehavior::StandAndCast, false, false},
                                                 {GhostSkillBehavior::AOEAroundSelf, false, false},
                                                 {GhostSkillBehavior::RangedBeam, false, false},
                                                 {GhostSkillBehavior::DashForward, true, false},
                                                 {GhostSkillBehavior::DashForward, false, true},
                                                 {GhostSkillBehavior::DelayedAOEAtTarget, false, true},
                                                 {GhostSkillBehavior::SelfBuff, false, true}}) {
        logged.Clear();
        GhostSkillConfig skill = SkillOf(behavior);
        skill.dashOnHitEvent = onHitEvent;
        skill.animTrigger = "Skill3";
        EXPECT_EQ(ghost->CastsInstantly(skill), instant);
        // The second call must not log again. The flag that prevents it lives in the config, so
        // each case's new config warns afresh.
        EXPECT_EQ(ghost->CastsInstantly(skill), instant) << "the same on a second cast";
        EXPECT_EQ(logged.Count("[Ghost] instantCast is set on a"), instant ? 0 : 1) << static_cast<int>(behavior);
        EXPECT_EQ(skill.warnedInstantCast, !instant);
        if (!instant) EXPECT_TRUE(logged.Contains("('Skill3'), whose damage comes from an animation event"));
        skill.instantCast = false;
        EXPECT_FALSE(ghost->CastsInstantly(skill));
    }
    // Nothing that ships asks for what it cannot have.
    ASSERT_TRUE(GhostSkillLibrary::Load(Content::Root()));
    logged.Clear();
    // A copy, since CastsInstantly may set the warned flag in the config it is given.
    GhostSkillTables shipped = GhostSkillLibrary::Current()->tables;
    for (GhostSkillTable* table : {&shipped.sword, &shipped.staff, &shipped.scythe})
        for (GhostSkillConfig& skill : *table) ghost->CastsInstantly(skill);
    // Counts warnings of every kind, so the log is cleared after the load.
    EXPECT_EQ(logged.Count(log::Level::Warning), 0);
}

TEST_F(GhostSkillsFixture, ADashFacesTheHeroAndCoversItsDistanceAtCastOrAtTheHitEvent) {
    for (bool onHitEvent : {false, true}) {
        AddGhost({0, 0, 10});
        GhostSkillConfig dash = SkillOf(GhostSkillBehavior::DashForward);
        dash.dashOnHitEvent = onHitEvent;
        Cast(dash);
        Play(0.5);
        if (onHitEvent) {
            EXPECT_NEAR(GhostAt().z, 10.0f, 1e-4f) << "it waits for the clip";
            // Plays the part of the clip's event; the cast alone must have left the ghost at z =
            // 10.
            ghost->OnSkillHit(0);
            Play(0.5);
        }
        // Toward the hero though the ghost faced away, 7 m, give or take a frame's step.
        EXPECT_NEAR(GhostAt().z, 3.0f, 0.5f) << onHitEvent;
        EXPECT_NEAR(GhostAt().x, 0.0f, 1e-4f);
        // The hero lies toward -Z from the ghost, and a dot product above 0.99 allows about 8
        // degrees off that line.
        EXPECT_GT(Dot(ghost->Owner().Forward(), -FORWARD), 0.99f) << "it turned to the hero";
        Destroy(ghost->Owner());
        // Gives the scene a frame to drop the destroyed ghost before the next case adds its own.
        Step();
    }
}

TEST_F(GhostSkillsFixture, TheMultiDashEndsWhereItsStarBeganAfterLeapingAndSlamming) {
    AddGhost({0, 0, 8});
    Cast(SkillOf(GhostSkillBehavior::MultiDashAndSlam));
    // The opening leg toward the hero, then the star around where it stopped.
    Play(0.03);
    // After a frame or so only the direction can be told: a smaller z is nearer the hero.
    EXPECT_LT(GhostAt().z, 8.0f);
    Play(2.0);
    // Each leg runs whole frames, so it may overrun by a frame's step; the star's legs overrun alike and cancel.
    EXPECT_NEAR(GhostAt().z, 8.0f - 2.6f, 1.0f);
    EXPECT_NEAR(GhostAt().x, 0.0f, 0.1f);
    EXPECT_NEAR(GhostAt().y, 0.0f, 1e-4f) << "back on the ground after the slam";
}

TEST_F(GhostSkillsFixture, APullBringsTheHeroToItsDistanceOnlyFromWithinReach) {
    struct Case {
        float apart;
        float after;
    };
    // From 4 m the hero is drawn in to 1.75 m, 6 m is out of reach, and at 1.7 m he is already
    // nearer than the pull would bring him and stays.
    for (auto [apart, after] : {Case{4.0f, 1.75f}, {6.0f, 6.0f}, {1.7f, 1.7f}}) {
        // The pull moves the hero, so each case starts him at the origin again.
        Root().SetPosition(ZERO);
        AddGhost({0, 0, apart});
        Cast(SkillOf(GhostSkillBehavior::PullTarget));
        Play(1.0);
        EXPECT_NEAR(Distance(Flat(HeroAt()), Flat(GhostAt())), after, 0.2f) << apart << " m apart";
        Destroy(ghost->Owner());
        Step();
    }
}

TEST_F(GhostSkillsFixture, AnAreaBlowWithKnockBackThrowsTheHeroOnlyWithinItsRadius) {
    struct Case {
        float apart;
        bool thrown;
    };
    // The radius is left at its default, which these two distances bracket.
    for (auto [apart, thrown] : {Case{2.0f, true}, {3.8f, false}}) {
        Root().SetPosition(ZERO);
        AddGhost({0, 0, apart});
        GhostSkillConfig nova = SkillOf(GhostSkillBehavior::AOEAroundSelf);
        nova.knockbackDistance = 3.0f;
        Cast(nova);
        EXPECT_NEAR(HeroAt().z, 0.0f, 1e-4f) << "nothing before the hit event";
        ghost->OnSkillHit(0);
        Play(1.0);
        // Thrown straight away from the ghost.
        EXPECT_EQ(HeroAt().z < -0.5f, thrown) << apart << " m apart";
        EXPECT_NEAR(HeroAt().x, 0.0f, 1e-3f);
        Destroy(ghost->Owner());
        Step();
    }
}

TEST_F(GhostSkillsFixture, ABarrageSlowsTheHeroPerBurstAndNoBurstsDoNothing) {
    struct Case {
        int bursts;
        float slow;
        bool slowed;
    };
    // A slow needs both a burst and a share above zero: six bursts at 0 slow nothing, and neither
    // does a share of 0.5 without a burst.
    for (auto [bursts, slow, slowed] : {Case{1, 0.5f, true}, {0, 0.5f, false}, {6, 0.0f, false}}) {
        // The first case leaves the hero slowed, which would otherwise be read as the result of
        // the second.
        hero->ClearSlow();
        AddGhost({0, 0, 6});
        GhostSkillConfig barrage = SkillOf(GhostSkillBehavior::MultiHitBarrage);
        barrage.burstCount = bursts;
        barrage.slowPercent = slow;
        Cast(barrage);
        // One frame is enough only because the first burst lands with the cast or right after it.
        Step();
        EXPECT_EQ(hero->IsSlowed(), slowed) << bursts << " bursts";
        Destroy(ghost->Owner());
        Step();
    }
}

TEST_F(GhostSkillsFixture, AGhostTheHerosAnswerKillsInsideItsOwnRoutineStopsThereAndHealsNoMore) {
    // The hero's answer to a blow (its Crisis Nova, here any blow that lowers its HP) ends the ghost inside the
    // routine that struck: the routine stops at once, the ghost heals nothing and strikes nothing more.
    GhostSkillConfig drain = SkillOf(GhostSkillBehavior::DrainOverTime);
    // Three seconds at half a second a tick leave further ticks after the deadly first one, each a
    // chance to heal or strike wrongly.
    drain.effectDuration = 3.0f;
    drain.tickInterval = 0.5f;
    GhostSkillConfig dash = SkillOf(GhostSkillBehavior::DashForward);
    GhostSkillConfig multiDash = SkillOf(GhostSkillBehavior::MultiDashAndSlam);
    for (const GhostSkillConfig* skill : {&drain, &dash, &multiDash}) {
        SCOPED_TRACE(static_cast<int>(skill->behavior));
        // Each case compares the hero's health with its maximum, so the damage of the case before
        // is undone first.
        hero->stats.currentHP = hero->stats.maxHP;
        AddGhost({0, 0, 2});
        GhostHeroStats stats;
        stats.maxHP = 1000.0f;
        stats.attack = 10.0f;
        ghost->Init(stats, "Sable", 30);
        // Captured by value so that the handler stays with this case's ghost, whatever the
        // fixture's pointer is set to later.
        GhostPlayerAI* struck = ghost;
        hero->OnHealthChanged.Subscribe(ghost, [struck](float, float) {
            // A million exceeds the 1000 HP given above, so one answer kills. The check keeps
            // later health changes from hitting a dead ghost.
            if (!struck->IsDead()) struck->TakeDamageRaw(1.0e6f, false);
        });
        Cast(*skill);
        Play(1.0);
        ASSERT_TRUE(ghost->IsDead()) << "the first blow landed";
        const float heroHP = hero->stats.currentHP;
        EXPECT_LT(heroHP, hero->stats.maxHP);
        EXPECT_EQ(ghost->CurrentHP(), 0.0f) << "no drain heal after its death";
        const Vec3 stoppedAt = GhostAt();
        Play(3.0);
        // Not an equality: the hero may recover health meanwhile, and only a drop would mean
        // another blow.
        EXPECT_GE(hero->stats.currentHP, heroHP) << "no blow after its death";
        EXPECT_NEAR(Distance(GhostAt(), stoppedAt), 0.0f, 1e-4f) << "the dash ended with it";
        Destroy(ghost->Owner());
        Step();
    }
}

} // namespace
} // namespace ostras::test
