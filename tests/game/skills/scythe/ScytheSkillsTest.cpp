/*
 * Plays the scythe's six skills against bodies that record each blow, on a hero whose critical
 * hits are off so that damage can be predicted. A test usually casts with Execute, then calls the
 * skill's steps directly, such as StartCharge, DealBurst, Grab or StartDrain, and lets time run
 * with Play. Results are read from the recorded blows, the hero's HP, the popups and the
 * cooldowns. The pull and the drain outlive their cast, so they are followed past EndSkill. The
 * last test ties this to the real clips, checking which events they carry, in what order and how
 * late.
 */
#include "scenes/actors/ScytheSkills.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Clip.h"
#include "engine/audio/Sounds.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/RageSystem.h"
#include "game/hero/combat/WeaponSpecialOption.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/scythe/ScytheBloodReckoning.h"
#include "game/skills/scythe/ScytheCrescentRend.h"
#include "game/skills/scythe/ScytheDeathsGrasp.h"
#include "game/skills/scythe/ScytheGraveSweep.h"
#include "game/skills/scythe/ScytheReapingCharge.h"
#include "game/skills/scythe/ScytheSoulHarvest.h"
#include "game/skills/scythe/SoulDrainProjectile.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "tests/game/hero/HeroFixture.h"

namespace ostras::test {
namespace {

/// A body whose shield takes blows first, as some dungeon bodies carry.
class ShieldedDummy : public Dummy {
public:
    float shield = 0.0f;

    // The shield takes what it can and the rest goes on: a blow of 300 against a shield of 5000
    // leaves 4700 and passes 0. The base is called even then, so a blow wholly absorbed is still
    // recorded while the HP stays as it was.
    void TakeDamage(float damage, bool isCrit, bool silent) override {
        const float absorbed = std::min(shield, damage);
        shield -= absorbed;
        Dummy::TakeDamage(damage - absorbed, isCrit, silent);
    }
};

/// Gives the tree's node of that passive one rank worth `value`.
void SetPassive(PassiveSkillTree& tree, PassiveType type, float value) {
    // The enum's value gives the place in the tree, four nodes to a branch: value 6 is branch 1,
    // node 2. A second call for the same type replaces the node, which lets a test raise a
    // passive's value midway.
    const auto index = static_cast<size_t>(type);
    auto node = std::make_shared<PassiveSkillSO>();
    node->passiveType = type;
    node->rankValues = {value};
    tree.branches[index / 4].nodes[index % 4] = node;
    tree.branches[index / 4].ranks[index % 4] = 1;
}

// Matches the whole text and sees only popups still in the world, so a test that loops has to let
// the earlier ones go before it counts again.
int CountShown(std::string_view text) {
    int count = 0;
    for (const DamagePopup* popup : World::FindAll<DamagePopup>()) count += popup->Label()->Get() == text ? 1 : 0;
    return count;
}

/// The knight with the scythe's six skills on its root, switched on as the weapon skill manager does while the
/// scythe is in hand, its clips' effects and sounds loaded.
struct ScytheSkills : HeroFixture {
    ScytheReapingCharge* charge = nullptr;
    ScytheCrescentRend* crescent = nullptr;
    ScytheGraveSweep* sweep = nullptr;
    ScytheSoulHarvest* harvest = nullptr;
    ScytheDeathsGrasp* grasp = nullptr;
    ScytheBloodReckoning* reckoning = nullptr;
    // A member of the fixture, so it exists before SetUp runs and errors logged while the skills
    // are being added count too.
    log::Recording log;

    void SetUp() override {
        HeroFixture::SetUp();
        // Loaded before the skills are added, so that the names they are given have something to
        // resolve against.
        ASSERT_TRUE(Effects::Load(Content::Root()));
        ASSERT_TRUE(Sounds::Load(Content::Root()));
        AddScytheSkills(Root());
        charge = Root().Get<ScytheReapingCharge>();
        crescent = Root().Get<ScytheCrescentRend>();
        sweep = Root().Get<ScytheGraveSweep>();
        harvest = Root().Get<ScytheSoulHarvest>();
        grasp = Root().Get<ScytheDeathsGrasp>();
        reckoning = Root().Get<ScytheBloodReckoning>();
        // The skills arrive switched off and refuse to cast in that state. Nothing here equips a
        // scythe for them, so the fixture switches them on itself.
        for (ScytheSkill* skill : Skills()) {
            EXPECT_FALSE(skill->IsEnabled()) << "the scythe is not in hand yet";
            skill->SetEnabled(true);
        }
        // A critical hit would carry the damage out of the narrow ranges the tests expect.
        hero->stats.critChance = 0.0f;
        Root().SetRotation(NO_ROTATION);
        Step();
    }

    // In the order of the triggers, Skill1 to Skill6. The pointers are filled in SetUp, so the
    // list holds nulls before that.
    std::vector<ScytheSkill*> Skills() const { return {charge, crescent, sweep, harvest, grasp, reckoning}; }

    /// An enemy that walks by the navigation meshes.
    Dummy& AddWalker(Vec3 at) {
        // The agent matters to the grasp, which switches it off while it drags a body and must
        // switch it on again afterwards.
        Dummy& body = AddEnemy(at);
        body.Owner().Add<NavAgent>();
        return body;
    }
};

TEST_F(ScytheSkills, NameOnlyEffectsAndSoundsThatExist) {
    // Every name the rig gave resolves: a missing one would have logged an error.
    EXPECT_EQ(log.Count(log::Level::Error), 0);
    for (const auto* sound : {&charge->slashSFX, &charge->hitSFX, &charge->executeSFX, &crescent->castSFX,
                              &crescent->hitSFX, &sweep->castSFX, &sweep->hitSFX, &harvest->castSFX, &harvest->tickSFX,
                              &grasp->castSFX, &grasp->strikeSFX, &reckoning->castSFX, &reckoning->detonateSFX})
        EXPECT_TRUE(*sound);
    // Each cast is ended at once, because the next skill needs a hero who is free.
    for (ScytheSkill* skill : Skills()) {
        ASSERT_TRUE(skill->Execute()) << skill->TriggerName();
        skill->EndSkill();
    }
    // Within reach of the burst and the detonation, so that what they do on a hit is run and not
    // only what they do on a cast.
    AddEnemy({0.0f, 0.0f, 1.5f});
    charge->SpawnSlashVFX();
    crescent->DealBurst();
    reckoning->SpawnCastVFX();
    reckoning->Detonate();
    harvest->SpawnCastVFX();
    grasp->SpawnCastVFX();
    // Counted a second time because a name looked up only at the moment of use would not have
    // failed during the set-up.
    EXPECT_EQ(log.Count(log::Level::Error), 0);
}

TEST_F(ScytheSkills, EachCastsOnceThenCoolsForItsOwnTimeLessTheHerosReduction) {
    struct Case {
        ScytheSkill* skill;
        const char* trigger;
        float cooldown;
    };
    hero->stats.skillCooldownReduction = 0.2f;
    // The reduction of 0.2 leaves four fifths of each time: the charge's 6 s become 4.8 s, and 3.8
    // s are left after the second played below.
    for (auto [skill, trigger, cooldown] : {Case{charge, "Skill1", 6.0f},
                                            {crescent, "Skill2", 7.0f},
                                            {sweep, "Skill3", 9.0f},
                                            {harvest, "Skill4", 25.0f},
                                            {grasp, "Skill5", 10.0f},
                                            {reckoning, "Skill6", 10.0f}}) {
        EXPECT_EQ(skill->TriggerName(), trigger);
        // The trigger's last digit counts from 1 and the index from 0: "Skill3" belongs to index
        // 2.
        EXPECT_EQ(skill->SkillIndex() + 1, std::string_view(trigger).back() - '0');
        EXPECT_EQ(skill->weaponIndex, 2);
        ASSERT_TRUE(skill->IsReady()) << trigger;
        ASSERT_TRUE(skill->Execute()) << trigger;
        EXPECT_TRUE(hero->IsUsingSkill()) << trigger;
        EXPECT_FLOAT_EQ(skill->CooldownRemaining(), cooldown * 0.8f) << trigger;
        EXPECT_FALSE(skill->Execute()) << trigger << ": a cast runs";
        skill->EndSkill();
        EXPECT_FALSE(hero->IsUsingSkill()) << trigger;
        Play(1.0);
        EXPECT_FALSE(skill->Execute()) << trigger << ": still cooling a second later";
        EXPECT_NEAR(skill->CooldownRemaining(), cooldown * 0.8f - 1.0f, 0.02f) << trigger;
        // Cleared first, so that the refusal below can come only from the skill being switched
        // off.
        skill->ResetCooldown();
        skill->SetEnabled(false);
        EXPECT_FALSE(skill->Execute()) << trigger << ": another weapon is in hand";
        skill->SetEnabled(true);
    }
}

TEST_F(ScytheSkills, ALateEndEventFreesNoOtherCastAndACastWithoutItsEndIsFreedAfterThreeSeconds) {
    ASSERT_TRUE(crescent->Execute());
    crescent->EndSkill();
    ASSERT_TRUE(sweep->Execute());
    // The second end for the same cast has to do nothing. If it freed the hero regardless, the
    // sweep would go on casting while the hero was free to start something else.
    crescent->EndSkill();
    EXPECT_TRUE(hero->IsUsingSkill()) << "Crescent Rend's end event came after its cast had ended";
    EXPECT_TRUE(sweep->IsCasting());
    // The two waits bracket the guard of 3 s: still casting at 2.9 s, freed by 3.05 s.
    Play(2.9);
    EXPECT_TRUE(sweep->IsCasting());
    Play(0.15);
    EXPECT_FALSE(sweep->IsCasting());
    EXPECT_FALSE(hero->IsUsingSkill());
}

TEST_F(ScytheSkills, TheBurstsCutEverythingWithinTheirReachOnceAndStealLife) {
    // 4.3 m away the edge of a 0.6 m body is 3.77 m from the raised centre: beyond the crescent, within the sweep.
    Dummy& near = AddEnemy({0.0f, 0.0f, 2.0f});
    // A second collider on a child of the near body, on the same layer, so that a query by
    // colliders meets this enemy twice. The burst has to count bodies, not colliders.
    Object& arm = Object::Create("Arm", &near.Owner());
    arm.layer = near.Owner().layer;
    arm.Add<SphereCollider>().radius = 0.3f;
    Dummy& far = AddEnemy({4.3f, 0.0f, 0.0f});
    hero->stats.lifeSteal = 0.1f;
    hero->stats.currentHP = 100.0f;

    // Faces +X, straight at the far enemy, so that the cast has to turn the hero to the nearer one
    // and cannot pass by leaving it as it stood.
    Root().SetRotation(AngleAxis(90.0f, UP));
    ASSERT_TRUE(crescent->Execute());
    EXPECT_GT(Dot(Root().Forward(), FORWARD), 0.99f) << "turned to the nearest";
    crescent->DealBurst();
    ASSERT_EQ(near.blows.size(), 1u) << "once, whatever number of its parts the blade meets";
    EXPECT_TRUE(far.blows.empty());
    // 120 attack against no defence, times 3, within the roll's spread.
    EXPECT_NEAR(near.blows[0].damage, 360.0f, 360.0f * 0.051f);
    // A tenth of the damage dealt comes back: about 36 HP for a blow of 360. The far body was not
    // reached and adds nothing.
    EXPECT_NEAR(hero->stats.currentHP, 100.0f + 0.1f * near.blows[0].damage, 1e-3f);

    // The burst needs no cast of its own. It reaches both bodies, at 120 attack times 4.
    sweep->DealBurst();
    EXPECT_EQ(near.blows.size(), 2u);
    ASSERT_EQ(far.blows.size(), 1u);
    EXPECT_NEAR(far.blows[0].damage, 480.0f, 480.0f * 0.051f);

    // Slips every blow from here on. The near body is cut again without a word, so the single MISS
    // belongs to this one.
    far.evasionChance = 1.0f;
    sweep->DealBurst();
    EXPECT_EQ(far.blows.size(), 1u);
    EXPECT_EQ(CountShown("MISS"), 1);
}

TEST_F(ScytheSkills, TheChargeRunsFiveMetresReapsAtTheThresholdAndFreesTheHeroItself) {
    struct Case {
        const char* what;
        float hpShare;
        EnemyBodyKind kind;
        bool boss;
        bool executable;
        bool reaped;
    };
    // The threshold is 5 % of the maximum and includes its edge: 0.05 is reaped, 0.051 is cut.
    // Rank alone spares nobody, as the stage boss shows; the dungeon boss is spared at 3 % because
    // its body is not executable.
    for (auto [what, hpShare, kind, boss, executable, reaped] :
         {Case{"at the threshold", 0.05f, EnemyBodyKind::Stage, false, true, true},
          {"just above it", 0.051f, EnemyBodyKind::Stage, false, true, false},
          {"a stage boss", 0.03f, EnemyBodyKind::Stage, true, true, true},
          {"a dungeon boss", 0.03f, EnemyBodyKind::Dungeon, true, false, false}}) {
        Root().SetPosition(ZERO);
        Root().SetRotation(NO_ROTATION);
        // Beside the charge's line, so that the hero runs past rather than into it.
        Dummy& victim = AddEnemy({1.3f, 0.0f, 3.0f});
        victim.kind = kind;
        victim.boss = boss;
        victim.executable = executable;
        victim.currentHP = victim.maxHP * hpShare;
        // Taken before the charge, since a reaping deals exactly the HP that is left and the body
        // holds none afterwards.
        const float before = victim.currentHP;
        // At a full share any life stolen would show at once, which makes the unchanged HP after a
        // reaping a real check.
        hero->stats.lifeSteal = 1.0f;
        hero->stats.currentHP = 100.0f;
        charge->ResetCooldown();

        ASSERT_TRUE(charge->Execute()) << what;
        charge->SpawnSlashVFX();
        charge->StartCharge();
        Play(0.3);
        EXPECT_NEAR(Length(Flat(Root().Position())), 5.0f, 0.02f) << what << ": toward the enemy it turned to";
        EXPECT_NEAR(Root().Position().y, 0.0f, 0.01f) << what << ": on the ground";
        ASSERT_EQ(victim.blows.size(), 1u) << what << ": cut once, for all the frames it stood in the sweep";
        const Dummy::Blow blow = victim.blows[0];
        if (reaped) {
            EXPECT_FLOAT_EQ(blow.damage, before) << what;
            EXPECT_TRUE(blow.isCrit && blow.silent) << what;
            EXPECT_FLOAT_EQ(charge->LastExecutedHP(), before) << what;
            EXPECT_FLOAT_EQ(hero->stats.currentHP, 100.0f) << what << ": a reaping steals no life";
        } else {
            // The normal cut is 120 attack times 2, with the same spread as the bursts.
            EXPECT_NEAR(blow.damage, 240.0f, 240.0f * 0.051f) << what;
            EXPECT_FALSE(blow.silent) << what;
        }
        EXPECT_EQ(CountShown("EXECUTE"), reaped ? 1 : 0) << what;
        // The charge has no end event in its clip, so after the run it needs this short while to
        // settle and end its own cast.
        Play(0.1);
        EXPECT_FALSE(charge->IsCasting()) << what << ": the charge ended the cast, long before the guard";
        EXPECT_FALSE(hero->IsUsingSkill()) << what;
        Destroy(victim.Owner());
        // Long enough for the popups to go, so that the next case counts its own EXECUTE and not
        // this one's.
        Play(1.2);
    }
}

TEST_F(ScytheSkills, TheChargeCutsAndReapsADungeonBodyButNeverADungeonBoss) {
    // Real bodies of the fights away from the main map: a grunt, and a boss brain with a row of its own.
    DungeonEnemyPrefab grunt;
    grunt.enemyName = "Grunt";
    grunt.figure = "goblin";
    grunt.attackRange = 2.0f;
    grunt.stoppingDistance = 1.5f;
    // A copy of the grunt with one boss attack added; that row alone makes it a boss brain,
    // whatever its mark says.
    DungeonEnemyPrefab warlord = grunt;
    warlord.enemyName = "Warlord";
    warlord.bossAttacks.emplace_back();
    DungeonEnemyLibrary library;
    library.bodies.emplace("grunt", std::make_shared<const DungeonEnemyPrefab>(grunt));
    library.bodies.emplace("warlord", std::make_shared<const DungeonEnemyPrefab>(warlord));
    // Installed before any body is made, because Create looks the bodies up by name. The local
    // library is moved from and must not be used afterwards.
    DungeonEnemyLibrary::Use(std::move(library));

    struct Case {
        const char* what;
        const char* name;
        bool boss;
        bool reaped;
    };
    // Either sign of a boss is enough to spare the body: the mark on a plain grunt, or the brain
    // without a mark.
    for (auto [what, name, boss, reaped] : {Case{"a grunt", "grunt", false, true},
                                            {"a grunt marked a boss", "grunt", true, false},
                                            {"a boss brain, unmarked", "warlord", false, false}}) {
        Root().SetPosition(ZERO);
        Root().SetRotation(NO_ROTATION);
        DungeonEnemyBase* made = DungeonEnemyBase::Create(name, {1.3f, 0.0f, 3.0f}, NO_ROTATION, nullptr);
        ASSERT_NE(made, nullptr) << what;
        made->SetIsBoss(boss);
        made->Init(10000.0f, 0.0f, 0.0f, 0.0f);
        made->currentHP = 300.0f; // 3 %, within the threshold
        std::vector<float> reported;
        int deaths = 0;
        // Both handlers keep references to locals of this turn of the loop, so the body must raise
        // nothing once the turn is over.
        made->OnDamageDealt.SubscribeForever([&reported](float damage) { reported.push_back(damage); });
        made->OnDied.SubscribeForever([&deaths](DungeonEnemyBase&) { ++deaths; });
        // Death may take the object away, so whether it still stands is asked of a reference that
        // can tell, not of the raw pointer.
        const Ref<DungeonEnemyBase> body = made;
        charge->ResetCooldown();

        ASSERT_TRUE(charge->Execute()) << what;
        charge->StartCharge();
        Play(0.3);
        if (reaped) {
            EXPECT_EQ(deaths, 1) << what;
            // One report of 300, the HP that was left, and not the maximum of 10000 or the size of
            // a normal cut.
            EXPECT_EQ(reported, std::vector<float>{300.0f}) << what << ": its fight counts the HP it had";
            EXPECT_FLOAT_EQ(charge->LastExecutedHP(), 300.0f) << what;
        } else {
            ASSERT_TRUE(body) << what;
            EXPECT_EQ(deaths, 0) << what;
            ASSERT_EQ(reported.size(), 1u) << what << ": the normal cut, once";
            EXPECT_NEAR(reported[0], 240.0f, 240.0f * 0.051f) << what;
            // The body loses exactly what it reported, so the two accounts of the cut agree.
            EXPECT_FLOAT_EQ(body->currentHP, 300.0f - reported[0]) << what;
            Destroy(body->Owner());
        }
        EXPECT_EQ(CountShown("EXECUTE"), reaped ? 1 : 0) << what;
        Play(1.2);
    }
}

TEST_F(ScytheSkills, TheReapersPassivesShortenTheChargeWidenItsReapingAndHealCappedByAttack) {
    PassiveSkillTree& tree = Object::Create("Skills").Add<PassiveSkillTree>();
    Step();
    hero->stats.skillCooldownReduction = 0.2f;
    // The values are percentages: 25 takes a quarter off the cooldown, 10 adds ten points to the
    // threshold of 5 %, and 20 heals a fifth of the HP reaped.
    SetPassive(tree, PassiveType::GraveHaste, 25.0f);
    SetPassive(tree, PassiveType::ReapersInsight, 10.0f);
    SetPassive(tree, PassiveType::SoulTithe, 20.0f);
    EXPECT_FLOAT_EQ(charge->GetExecuteThreshold(), 0.15f);
    ASSERT_TRUE(charge->Execute());
    // The two reductions multiply: 6 s times 0.8 times 0.75 is 3.6 s. Added together they would
    // have given 3.3 s.
    EXPECT_FLOAT_EQ(charge->CooldownRemaining(), 6.0f * 0.8f * 0.75f);
    charge->EndSkill();
    // 5 % and 150 points would make 1.55, which is held at 1.
    SetPassive(tree, PassiveType::ReapersInsight, 150.0f);
    EXPECT_FLOAT_EQ(charge->GetExecuteThreshold(), 1.0f) << "never past every HP there is";

    // 100,000 HP reaped at a ratio of 0.2 would heal 20,000; ten times an attack of 1,500 is the most.
    struct Case {
        float reaped;
        float healed;
    };
    // One case on each side of the cap: 20,000 is cut down to 15,000, while a fifth of 50,000 is
    // 10,000 and passes whole.
    for (auto [reaped, healed] : {Case{100000.0f, 15000.0f}, {50000.0f, 10000.0f}}) {
        hero->stats.attack = 1500.0f;
        // Leaves room for the largest heal, 1,000 + 15,000, so that the hero's own maximum does
        // not cut it short and hide the cap being tested.
        hero->stats.maxHP = 50000.0f;
        hero->stats.currentHP = 1000.0f;
        Dummy& full = AddEnemy({1.3f, 0.0f, 1.0f}, reaped);
        Step();
        charge->ResetCooldown();
        ASSERT_TRUE(charge->Execute());
        charge->StartCharge();
        Play(0.4);
        ASSERT_EQ(full.blows.size(), 1u) << "reaped at full HP, with the threshold at 1";
        EXPECT_FLOAT_EQ(charge->LastExecutedHP(), reaped);
        EXPECT_FLOAT_EQ(hero->stats.currentHP, 1000.0f + healed) << reaped;
        Destroy(full.Owner());
        Step();
    }
}

TEST_F(ScytheSkills, AChargeThatMissesEveryoneStillFillsTheGaugeOnce) {
    RageSystem& rage = Object::Create("Rage").Add<RageSystem>();
    // One on each side of the path, both slipping every blow, so that the charge meets two bodies
    // and hurts neither.
    for (float x : {1.3f, -1.3f}) AddEnemy({x, 0.0f, 1.5f}).evasionChance = 1.0f;
    Step();
    ASSERT_TRUE(charge->Execute());
    charge->StartCharge();
    Play(0.4);
    EXPECT_EQ(CountShown("MISS"), 2);
    // One skill's worth: the gauge fills by the charge, not by the blows landed or the number of
    // bodies met.
    EXPECT_EQ(rage.CurrentRage(), rage.ragePerSkill);
}

TEST_F(ScytheSkills, AReapingThatLeavesTheBodyStandingIsNoKillAndTheNormalCutFollows) {
    ShieldedDummy& guarded = AddBody<ShieldedDummy>({1.3f, 0.0f, 1.0f});
    guarded.currentHP = 300.0f;
    // More than the reaping's 300 and the cut after it together, so neither reaches the HP.
    guarded.shield = 5000.0f;
    Dummy& ghost = AddEnemy({-1.3f, 0.0f, 1.5f});
    ghost.kind = EnemyBodyKind::Arena;
    ghost.currentHP = 100.0f;
    // This body survives one blow that would have killed it. The reaping uses that up without a
    // recorded blow, so the only entry in its list is the cut that follows.
    ghost.immortalBlade = true;
    hero->stats.currentHP = 100.0f;
    Step();

    ASSERT_TRUE(charge->Execute());
    charge->StartCharge();
    Play(0.4);
    // The reaping blow, all of it into the shield; then the cut, into the shield too.
    ASSERT_EQ(guarded.blows.size(), 2u);
    EXPECT_FLOAT_EQ(guarded.currentHP, 300.0f);
    EXPECT_TRUE(guarded.blows[0].silent);
    EXPECT_FALSE(guarded.blows[1].silent);
    ASSERT_EQ(ghost.blows.size(), 1u) << "the last stand spent, the normal cut";
    EXPECT_FALSE(ghost.immortalBlade);
    EXPECT_EQ(CountShown("EXECUTE"), 0);
    EXPECT_EQ(CountShown("IMMORTAL"), 2);
    // Only a reaping that killed is remembered here; one that was absorbed or survived leaves the
    // value at zero.
    EXPECT_FLOAT_EQ(charge->LastExecutedHP(), 0.0f);
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 100.0f);
}

TEST_F(ScytheSkills, TheGraspHaulsTheNearestEightInItsConeToTheHerosFeetAndCutsThemDown) {
    // Facing +Z: nine in the cone (the nearest at its very edge, slipping every blow), one behind, one underfoot.
    Dummy& edge = AddWalker({2.0f * std::sin(59.0f * DEG_TO_RAD), 0.0f, 2.0f * std::cos(59.0f * DEG_TO_RAD)});
    std::vector<Dummy*> ahead;
    // Angles from -40 to 30 degrees and distances from 2.6 m to 4.7 m, each farther than the one
    // before. With the one at the edge that makes nine, so the last of these is the one left out.
    for (int i = 0; i < 8; ++i) {
        const float angle = (static_cast<float>(i) - 4.0f) * 10.0f * DEG_TO_RAD;
        const float reach = 2.6f + 0.3f * static_cast<float>(i);
        ahead.push_back(&AddWalker({reach * std::sin(angle), 0.0f, reach * std::cos(angle)}));
    }
    // Nearer than all eight ahead, so a search by distance alone would take it.
    Dummy& behind = AddWalker({0.0f, 0.0f, -2.0f});
    // On the very spot of the hero, where there is no direction to measure an angle from.
    Dummy& underfoot = AddWalker({0.0f, 0.0f, 0.0f});
    edge.evasionChance = 1.0f;
    Step();

    const std::vector<Ref<Object>> cone = grasp->FindConeTargets();
    ASSERT_EQ(cone.size(), 8u);
    EXPECT_EQ(cone[0], Ref<Object>(&edge.Owner())) << "nearest first";
    EXPECT_EQ(cone[1], Ref<Object>(&ahead[0]->Owner()));
    EXPECT_EQ(std::ranges::count(cone, Ref<Object>(&ahead[7]->Owner())), 0) << "the ninth nearest stays";

    // Kept before the pull, so that the body left out can be shown not to have moved at all.
    const Vec3 lastPlace = ahead[7]->Owner().Position();
    ASSERT_TRUE(grasp->Execute());
    grasp->SpawnCastVFX();
    grasp->Grab();
    EXPECT_TRUE(grasp->IsPulling());
    EXPECT_EQ(grasp->HeldCount(), 8);
    EXPECT_FALSE(edge.Owner().Get<NavAgent>()->IsEnabled()) << "held while it is dragged";
    // Ends the cast while the bodies are still on their way; the pull has to finish by itself.
    grasp->EndSkill();
    EXPECT_FALSE(grasp->IsReady()) << "the pull outlives the cast";
    Play(0.35);
    EXPECT_FALSE(grasp->IsPulling());
    EXPECT_EQ(grasp->HeldCount(), 0);
    for (const Ref<Object>& pulled : cone) {
        // Height is left out of the distance, and the hero stands at the origin. The bodies stop
        // in a ring between 1.5 m and 2 m, with a hair's breadth allowed for rounding.
        const float distance = Distance(Flat(pulled->Position()), ZERO);
        EXPECT_GE(distance, 1.5f - 1e-3f);
        EXPECT_LE(distance, 2.0f + 1e-3f);
        EXPECT_TRUE(pulled->Get<NavAgent>()->IsEnabled()) << "walks again";
    }
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(ahead[i]->blows.size(), 1u) << i;
        EXPECT_NEAR(ahead[i]->blows[0].damage, 120.0f, 120.0f * 0.051f);
    }
    EXPECT_TRUE(edge.blows.empty()) << "it slipped the blow, yet was dragged all the same";
    EXPECT_EQ(CountShown("MISS"), 1);
    EXPECT_EQ(ahead[7]->Owner().Position(), lastPlace);
    EXPECT_TRUE(ahead[7]->blows.empty());
    EXPECT_TRUE(behind.blows.empty());
    // It stands closer to the hero than any body hauled in, yet is not cut: the blow goes to those
    // that were seized, not to whoever is near when the pull ends.
    EXPECT_TRUE(underfoot.blows.empty());
}

TEST_F(ScytheSkills, DyingOrChangingWeaponMidSkillLeavesNoEnemyHeldAndNoDrainRunning) {
    enum class Stop { Death, WeaponChange };
    for (Stop stop : {Stop::Death, Stop::WeaponChange}) {
        const char* what = stop == Stop::Death ? "death" : "a change of weapon";
        // The first turn leaves the hero dead, so the second needs him alive, back at the origin
        // and with every skill cooled down.
        hero->InstantRespawn();
        Root().SetPosition(ZERO);
        Root().SetRotation(NO_ROTATION);
        for (ScytheSkill* skill : Skills()) skill->ResetCooldown();
        Dummy& held = AddWalker({0.0f, 0.0f, 3.0f});
        // Three metres to the side, at a right angle to the facing: the drain marks it, the
        // grasp's cone does not. That gives two marks but one body held.
        Dummy& drained = AddWalker({-3.0f, 0.0f, 0.0f});
        Step();
        ASSERT_TRUE(harvest->Execute()) << what;
        harvest->StartDrain();
        ASSERT_TRUE(harvest->IsDraining()) << what;
        EXPECT_EQ(harvest->MarkCount(), 2) << what;
        // Frees the hero for the grasp while the drain runs on, so that both are under way when
        // the stop comes.
        harvest->EndSkill();
        ASSERT_TRUE(grasp->Execute()) << what;
        grasp->Grab();
        ASSERT_EQ(grasp->HeldCount(), 1) << what;

        if (stop == Stop::Death) {
            hero->ReceiveDamage({.attack = 1e9f, .trueDamage = true});
            ASSERT_TRUE(hero->IsDead()) << what;
        } else {
            for (ScytheSkill* skill : Skills()) skill->SetEnabled(false);
        }
        // No time has been played since the stop, so the release has to happen within the death or
        // the switching off itself and not on a later frame.
        EXPECT_FALSE(grasp->IsPulling()) << what;
        EXPECT_EQ(grasp->HeldCount(), 0) << what;
        EXPECT_TRUE(held.Owner().Get<NavAgent>()->IsEnabled()) << what << ": it walks again";
        EXPECT_FALSE(harvest->IsDraining()) << what;
        EXPECT_EQ(harvest->MarkCount(), 0) << what;
        EXPECT_FALSE(grasp->IsCasting()) << what;
        // Longer than the drain's 3 s and the cast guard, so that a tick or cut still pending
        // would have landed by now.
        Play(3.5);
        EXPECT_TRUE(held.blows.empty()) << what << ": no cut follows";
        EXPECT_TRUE(drained.blows.empty()) << what << ": no tick follows";
        for (ScytheSkill* skill : Skills()) skill->SetEnabled(true);
        Destroy(held.Owner());
        Destroy(drained.Owner());
        Step();
    }
}

TEST_F(ScytheSkills, OfTwoEnemiesAsNearTheOneFoundFirstIsTaken) {
    // Both 3 m ahead, at 20 degrees either side.
    const float side = 3.0f * std::sin(20.0f * DEG_TO_RAD);
    const float ahead = 3.0f * std::cos(20.0f * DEG_TO_RAD);
    Dummy& first = AddEnemy({side, 0.0f, ahead});
    Dummy& second = AddEnemy({-side, 0.0f, ahead});
    Step();
    // With room for one only, the choice between equals shows in who is returned.
    harvest->maxTargets = 1;
    grasp->maxTargets = 1;
    const std::vector<Ref<Object>> drained = harvest->FindTargets();
    // Sorting by distance must keep equals in the order the query gave them. A sort that did not
    // could take either, and the choice might change from run to run.
    const std::vector<Ref<Object>> seized = grasp->FindConeTargets();
    ASSERT_EQ(drained.size(), 1u);
    ASSERT_EQ(seized.size(), 1u);
    // The query lists bodies as near as each other in the order they came into the world.
    EXPECT_EQ(drained[0], Ref<Object>(&first.Owner()));
    EXPECT_EQ(seized[0], Ref<Object>(&first.Owner()));
    harvest->maxTargets = 6;
    EXPECT_EQ(harvest->FindTargets().back(), Ref<Object>(&second.Owner()));
}

TEST_F(ScytheSkills, TheDrainCountsItsTicksRoundingHalvesToEven) {
    struct Case {
        float duration;
        float interval;
        int ticks;
    };
    // 3 / 0.4 is 7.5 and gives 8, 2.5 gives 2 and 3.5 gives 4: halves go to the even number. A
    // drain shorter than half its interval still ticks once, and an interval of zero counts as a
    // hundredth of a second, so 0.5 s makes 50.
    for (auto [duration, interval, ticks] :
         {Case{3.0f, 0.5f, 6}, {3.0f, 0.4f, 8}, {2.5f, 1.0f, 2}, {3.5f, 1.0f, 4}, {0.1f, 1.0f, 1}, {0.5f, 0.0f, 50}}) {
        harvest->duration = duration;
        harvest->tickInterval = interval;
        EXPECT_EQ(harvest->TickCount(), ticks) << duration << " s every " << interval << " s";
    }
}

TEST_F(ScytheSkills, TheDrainTakesTheSixNearestHealsByATickAndRunsToItsLastTickWhenAllHaveDied) {
    std::vector<Dummy*> near;
    // Spread round the hero 50 degrees apart, from 1.5 m to 3.9 m, so that distance alone decides
    // and the last is the one too many.
    for (int i = 0; i < 7; ++i) {
        const float angle = static_cast<float>(i) * 50.0f * DEG_TO_RAD;
        const float reach = 1.5f + 0.4f * static_cast<float>(i);
        near.push_back(&AddEnemy({reach * std::sin(angle), 0.0f, reach * std::cos(angle)}));
    }
    // Life steal at a full share would give back all of the damage on top of the drain's own 30 %,
    // so a tick that wrongly counted for it could not go unseen.
    hero->stats.lifeSteal = 1.0f;
    hero->stats.currentHP = 100.0f;
    Step();

    ASSERT_TRUE(harvest->Execute());
    harvest->StartDrain();
    harvest->EndSkill();
    EXPECT_EQ(harvest->MarkCount(), 6);
    // 0.45 s and then 0.55 s stand on either side of the first tick at half a second.
    Play(0.45);
    EXPECT_TRUE(near[0]->blows.empty()) << "the first tick comes half a second in";
    Play(0.1);
    float dealt = 0.0f;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(near[i]->blows.size(), 1u) << i;
        // The whole drain's 6 shared among six ticks: 120 a tick, within the roll's spread.
        EXPECT_NEAR(near[i]->blows[0].damage, 120.0f, 120.0f * 0.051f);
        dealt += near[i]->blows[0].damage;
    }
    EXPECT_TRUE(near[6]->blows.empty()) << "the seventh nearest is not drained";
    EXPECT_NEAR(hero->stats.currentHP, 100.0f + 0.3f * dealt, 1e-2f) << "30 % of the tick, and no life steal";
    EXPECT_GE(World::FindAll<SoulDrainProjectile>().size(), 6u) << "a soul from each";

    // Brings the drain to 1.05 s, just past its second tick; this is why the list below holds two
    // blows.
    Play(0.5);
    // Emptied directly, with no blow and no death announced, so the drain has to look at the HP
    // itself to see that its targets are gone.
    for (Dummy* enemy : near) enemy->currentHP = 0.0f;
    const float hp = hero->stats.currentHP;
    // The ticks at 1.5 s and 2 s pass in this second with nobody to hurt, so they neither strike
    // nor heal.
    Play(1.0);
    EXPECT_EQ(harvest->MarkCount(), 0) << "the dead lose their marks";
    EXPECT_EQ(near[0]->blows.size(), 2u);
    EXPECT_FLOAT_EQ(hero->stats.currentHP, hp);
    EXPECT_TRUE(harvest->IsDraining()) << "on to its last tick";
    EXPECT_FALSE(harvest->IsReady());
    // To 3.15 s, past the sixth and last tick at 3 s.
    Play(1.1);
    EXPECT_FALSE(harvest->IsDraining());
    // The skill's cooldown is far longer than the drain, so it is cleared to show that nothing
    // else holds the skill back.
    harvest->ResetCooldown();
    EXPECT_TRUE(harvest->IsReady());
}

TEST_F(ScytheSkills, ADrainWithNobodyToDrainIsOverAtOnceAndNeitherItNorTheBurstsHealTheDead) {
    ASSERT_TRUE(harvest->Execute());
    // Nobody is in reach, so there is no target to wait for and the drain must not keep the skill
    // busy for its 3 s.
    harvest->StartDrain();
    EXPECT_FALSE(harvest->IsDraining()) << "it ended inside the call that started it";
    harvest->EndSkill();
    harvest->ResetCooldown();
    EXPECT_TRUE(harvest->IsReady());

    Dummy& enemy = AddEnemy({0.0f, 0.0f, 1.5f});
    hero->stats.lifeSteal = 1.0f;
    // The hero counts as dead at zero HP. With life steal at a full share, a single heal that
    // failed to ask would lift him off it.
    hero->stats.currentHP = 0.0f;
    harvest->StartDrain();
    crescent->DealBurst();
    reckoning->Detonate();
    // Just past the drain's first tick, so that the crescent, the reckoning and the tick have all
    // struck: the three blows asked for below.
    Play(0.6);
    EXPECT_GE(enemy.blows.size(), 3u);
    EXPECT_FLOAT_EQ(hero->stats.currentHP, 0.0f);
}

TEST_F(ScytheSkills, TheReckoningTearsOpenEveryBleedItMeetsEvenOnABodyItMisses) {
    // A godslayer scythe in hand makes every cut a chance to bleed.
    Object& items = Object::Create("Items");
    EquipmentManager& equipment = items.Add<EquipmentManager>();
    equipment.Equip(EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{EquipTier::S, 1}, WeaponAffinity::Godslayer,
                                          WeaponType::Scythe));
    Root().Add<WeaponSpecialOption>();
    Dummy& cut = AddEnemy({0.0f, 0.0f, 2.0f});
    Dummy& slippery = AddEnemy({2.0f, 0.0f, 0.0f});
    Dummy& clean = AddEnemy({-2.0f, 0.0f, 0.0f});
    Step();
    WeaponSpecialOption& option = *WeaponSpecialOption::Instance;
    ASSERT_EQ(option.ActiveType(), WeaponOptionType::Bleed);
    const uint64_t cutId = cut.Owner().InstanceId();
    const uint64_t slipperyId = slippery.Owner().InstanceId();
    // A hit opens a bleed only by chance, so hits are repeated for whichever body does not bleed
    // yet, at most 40 times. The assertion after the loop stops the test if luck ran out, before
    // anything is judged on it.
    for (int i = 0; i < 40 && !(option.HasBleed(cutId) && option.HasBleed(slipperyId)); ++i) {
        if (!option.HasBleed(cutId)) option.OnHit(cutId, hero->stats.attack, false, {});
        if (!option.HasBleed(slipperyId)) option.OnHit(slipperyId, hero->stats.attack, false, {});
    }
    ASSERT_TRUE(option.HasBleed(cutId) && option.HasBleed(slipperyId));
    // Only now, with its bleed open, does it begin to slip blows; that separates the blow that
    // misses from the bleed that is paid out.
    slippery.evasionChance = 1.0f;
    cut.blows.clear();
    clean.blows.clear();

    PassiveSkillTree& tree = Object::Create("Skills").Add<PassiveSkillTree>();
    Step();
    SetPassive(tree, PassiveType::BloodFeast, 10.0f);
    // So large that the heal cannot run into the maximum and be cut short.
    hero->stats.maxHP = 1e6f;
    hero->stats.currentHP = 1000.0f;

    reckoning->Detonate();
    EXPECT_FALSE(option.HasBleed(cutId));
    EXPECT_FALSE(option.HasBleed(slipperyId));
    ASSERT_EQ(cut.blows.size(), 2u) << "the blow, then the payout";
    // The weapon's attack against no defence, times 1, within the roll's spread.
    const float attack = hero->stats.attack;
    EXPECT_NEAR(cut.blows[0].damage, attack, attack * 0.051f);
    // The payout follows the blow and is silent and never critical, which is how the two are told
    // apart in the list.
    EXPECT_TRUE(cut.blows[1].silent && !cut.blows[1].isCrit);
    ASSERT_EQ(slippery.blows.size(), 1u) << "no blow, yet its bleed paid out";
    EXPECT_TRUE(slippery.blows[0].silent);
    ASSERT_EQ(clean.blows.size(), 1u) << "nothing to tear on a body that never bled";
    EXPECT_FALSE(option.HasBleed(clean.Owner().InstanceId()));
    // The blow's damage and the bleeds' are kept as two sums. The body that slipped adds nothing
    // to the first but its payout to the second, and the clean one the other way round.
    EXPECT_FLOAT_EQ(reckoning->LastSkillDamage(), cut.blows[0].damage + clean.blows[0].damage);
    EXPECT_FLOAT_EQ(reckoning->LastDetonatedBleed(), cut.blows[1].damage + slippery.blows[0].damage);
    EXPECT_NEAR(hero->stats.currentHP,
                1000.0f + 0.1f * (reckoning->LastSkillDamage() + reckoning->LastDetonatedBleed()), 1e-2f)
        << "Blood Feast: a tenth of the blow and of the bleeds";
    // Each payout shows its whole part, coloured as a bleed.
    int payouts = 0;
    // The blows have popups too, so the bleeds' are picked out by their colour. Their text drops
    // the fraction: a payout of 87.9 would read 87.
    for (const DamagePopup* popup : World::FindAll<DamagePopup>())
        if (popup->Label()->color == reckoning->bleedPopupColor) {
            ++payouts;
            const std::string text = popup->Label()->Get();
            EXPECT_TRUE(text == std::to_string(static_cast<int64_t>(cut.blows[1].damage)) ||
                        text == std::to_string(static_cast<int64_t>(slippery.blows[0].damage)))
                << text;
        }
    EXPECT_EQ(payouts, 2);
}

TEST_F(ScytheSkills, EveryClipCallsItsEventsOnceEachWithTheEndLastAndWithinTheGuard) {
    const AnimationLibrary& library = *Animation::Library();
    const AnimatorController& controller = *library.FindController(library.FindFigure("knight_scythe")->controller);
    // One row for each skill, in order, holding what follows "OnSkill" and the number. The first
    // has no End, because the charge frees the hero itself.
    const std::vector<std::vector<std::string>> words{{"VFX", "Hit"},        {"Hit", "End"},
                                                      {"Hit", "End"},        {"VFX", "Hit", "End"},
                                                      {"VFX", "Hit", "End"}, {"VFX", "Hit", "End"}};
    for (int skill = 1; skill <= 6; ++skill) {
        const std::string state = "Skill" + std::to_string(skill);
        const Clip& clip = *controller.States()[controller.StateIndex(state)].clip;
        EXPECT_EQ(clip.Name(), "humanoid/scythe_skill" + std::to_string(skill));
        std::vector<std::string> called;
        float last = 0.0f;
        for (const ClipEvent& event : clip.Events()) {
            const std::string prefix = "OnSkill" + std::to_string(skill);
            // Found at position 0, so the name has to begin with this skill's own prefix; an event
            // copied from another skill's clip would fail here.
            ASSERT_EQ(event.name.rfind(prefix, 0), 0u) << state << " calls " << event.name;
            called.push_back(event.name.substr(prefix.size()));
            last = std::max(last, event.time);
        }
        // Comparing the whole list checks the number, the order and the absence of repeats in one
        // go.
        EXPECT_EQ(called, words[static_cast<size_t>(skill - 1)]) << state;
        EXPECT_LT(last, WeaponSkill::DEFAULT_MAX_CAST_SECONDS) << state;
    }
    // The charge ends its own cast: it must do so before the guard would.
    const ClipEvent& hit = library.FindController(library.FindFigure("knight_scythe")->controller)
                               ->States()[controller.StateIndex("Skill1")]
                               .clip->Events()
                               .back();
    // The hit, the run and the settling follow one another, so their times add up; the 0.05 s on
    // top leaves some room for the length of a frame. A longer dash or a later hit has to stay
    // under this sum, or the guard would end the cast first.
    EXPECT_LT(hit.time + charge->dashDuration + ScytheReapingCharge::CHARGE_SETTLE_SECONDS + 0.05,
              WeaponSkill::DEFAULT_MAX_CAST_SECONDS);
}

} // namespace
} // namespace ostras::test
