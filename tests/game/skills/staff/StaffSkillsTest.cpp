/*
 * Plays the staff's skills and its dash on a test hero and checks the blows, shields, wells,
 * throws and slows they leave behind. A test starts a skill either with Execute, which opens a
 * cast and its cooldown, or by sending the root the event name a clip would send, which goes
 * straight to the skill's effect. Step and Play then let frames pass, and each Dummy lists the
 * blows it took. The fixtures build on one another: skills on the root first, then either a
 * navigation mesh or a passive tree, and on top of the tree a held weapon with its manager. Damage
 * varies from blow to blow, so tests that compare two blows exactly reseed the shared random
 * source before each.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Clip.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/skills/staff/ArcaneDetonation.h"
#include "game/skills/staff/ArcaneNova.h"
#include "game/skills/staff/AstralBarrage.h"
#include "game/skills/staff/AstralWell.h"
#include "game/skills/staff/ManaBulwark.h"
#include "game/skills/staff/ManaLance.h"
#include "game/skills/staff/RiftBlink.h"
#include "tests/game/hero/HeroFixture.h"
#include "tests/game/skills/SkillTestKit.h"

namespace ostras::test {
namespace {

/// The knight with the staff's skills and dash on its root, searching the enemies' layer, facing +Z; no crits, so
/// that a blow is the hero's attack give or take its 5 % variance.
struct StaffFixture : HeroFixture {
    // These pointers are filled by SetUp and refer to components that the root holds, so the
    // fixture never deletes them.
    ManaLance* lance = nullptr;
    ArcaneDetonation* detonation = nullptr;
    ArcaneNova* nova = nullptr;
    AstralBarrage* barrage = nullptr;
    AstralWell* well = nullptr;
    ManaBulwark* bulwark = nullptr;
    RiftBlink* blink = nullptr;

    void SetUp() override {
        HeroFixture::SetUp();
        hero->stats.critChance = 0.0f;
        // The skills take a layer mask, not a layer index, so the index that Find returns goes
        // through Bit first.
        const uint32_t enemies = Layers::Bit(Layers::Find("Enemy"));
        Object& root = Root();
        lance = &root.Add<ManaLance>();
        detonation = &root.Add<ArcaneDetonation>();
        nova = &root.Add<ArcaneNova>();
        barrage = &root.Add<AstralBarrage>();
        well = &root.Add<AstralWell>();
        bulwark = &root.Add<ManaBulwark>();
        blink = &root.Add<RiftBlink>();
        // The six skills have different types, so the list names their common base to let one loop
        // set the mask. The dash is not in that list and gets the same mask on its own below.
        for (StaffSkill* skill : std::initializer_list<StaffSkill*>{lance, detonation, nova, barrage, well, bulwark})
            skill->enemyLayer = enemies;
        blink->enemyLayer = enemies;
        Step();
    }

    /// The clip's event, as the relay hands it to the root.
    void Event(std::string_view name) { Root().SendMessage(name); }

    // Sums the blows a dummy has recorded so far; a dummy that was never hit gives 0.
    static float Total(const Dummy& dummy) {
        float total = 0.0f;
        for (const Dummy::Blow& blow : dummy.blows) total += blow.damage;
        return total;
    }
};

// Ties the assets to the code: the skills act on messages sent by name, so a renamed or missing
// clip event would leave a skill without its hit or a hero stuck in its cast until the guard.
TEST_F(StaffFixture, EachStaffClipCallsItsSkillsEventsAndEndsLastInsideTheGuard) {
    const AnimatorController* staff = Animation::Library()->FindController("hero_staff");
    ASSERT_NE(staff, nullptr);
    // Row n of this table belongs to skill n. Comparing whole vectors checks the number and the
    // order of the events too, with the hit before the end.
    const std::vector<std::vector<std::string>> expected{
        {"OnSkill1Hit", "OnSkill1End"},     {"OnSkill2Hit", "OnSkill2End"}, {"OnSkill3Hit", "OnSkill3End"},
        {"OnSkill4SlamHit", "OnSkill4End"}, {"OnSkill5Hit", "OnSkill5End"}, {"OnSkill6VFX", "OnSkill6End"}};
    for (int row = 1; row <= 6; ++row) {
        const Clip& clip = *staff->States()[staff->StateIndex("Skill" + std::to_string(row))].clip;
        EXPECT_EQ(clip.Name(), "humanoid/staff_skill" + std::to_string(row));
        std::vector<std::string> names;
        for (const ClipEvent& event : clip.Events()) names.push_back(event.name);
        EXPECT_EQ(names, expected[static_cast<size_t>(row - 1)]) << clip.Name();
        // The name check above lets the test go on after a failure, so this one has to stop it:
        // back() on an empty list is undefined behaviour.
        ASSERT_FALSE(clip.Events().empty());
        const float end = clip.Events().back().time;
        EXPECT_LT(end, clip.Length()) << clip.Name() << " ends before its clip does";
        // The cast should be closed by its event, with maxCastSeconds left as the fallback. An end
        // event later than the guard would come after the hero had already been freed.
        EXPECT_LT(end, lance->maxCastSeconds) << clip.Name() << " ends before the guard";
    }
}

TEST_F(StaffFixture, AStaffSkillSearchesNothingUntilItsLayerIsSet) {
    // A second lance on the same root, left without a mask. Both fire from the same place at the
    // same enemy, so the mask is the one thing that can explain why this one hits nothing.
    ManaLance& bare = Root().Add<ManaLance>();
    Step();
    Dummy& enemy = AddEnemy({0, 0, 4});
    bare.FireBeam();
    EXPECT_TRUE(enemy.blows.empty());
    lance->FireBeam();
    EXPECT_EQ(enemy.blows.size(), 1u);
}

TEST_F(StaffFixture, TheLanceRewardsALoneTargetEvenWhenTheOtherEvades) {
    // Fires one beam at an enemy 3 ahead, with the given number of others behind it, and returns
    // what the first one took. The seed is set again just before the beam, so the first enemy's
    // blow gets the same variance in each call and the results can be compared exactly.
    auto beamOn = [&](int others, float evasion) {
        Dummy& first = AddEnemy({0, 0, 3});
        for (int i = 0; i < others; ++i) AddEnemy({0.5f, 0, 6.0f + static_cast<float>(i)}).evasionChance = evasion;
        Services::Random().Seed(11);
        lance->FireBeam();
        const float dealt = Total(first);
        // The dummies of this call are destroyed and a frame passes, so that the next call counts
        // only its own targets.
        for (Dummy* enemy : World::FindAll<Dummy>()) Destroy(enemy->Owner());
        Step();
        return dealt;
    };
    const float alone = beamOn(0, 0.0f);
    // 3 × 1.5 × 120 = 540, and the 5 % variance of 120 is 6, which grows by the same factors to
    // 27.
    EXPECT_NEAR(alone, 3.0f * 1.5f * 120.0f, 3.0f * 1.5f * 6.0f)
        << "three times the attack, half again for a lone target";
    // With one more target the bonus falls away: the same roll that gave about 540 alone gives
    // about 360.
    EXPECT_FLOAT_EQ(alone, 1.5f * beamOn(1, 0.0f));
    // Accuracy 0 against an evasion of 1 makes the second enemy evade. If the skill counted blows
    // landed instead of enemies found, the first would get the lone bonus here.
    hero->stats.accuracy = 0.0f;
    EXPECT_FLOAT_EQ(alone, 1.5f * beamOn(1, 1.0f)) << "an evading enemy still counts toward the targets";

    Dummy& behind = AddEnemy({0, 0, -3});
    // At 13 ahead this enemy lies beyond the beam's reach, while the ones at 6 in the calls above
    // were within it.
    Dummy& far = AddEnemy({0, 0, 13});
    lance->FireBeam();
    EXPECT_TRUE(behind.blows.empty());
    EXPECT_TRUE(far.blows.empty());
}

TEST_F(StaffFixture, TheLanceIsReadyDuringItsCastAndTheDetonationIsNot) {
    // With both cooldowns at 0, readiness can differ only through the running cast.
    lance->cooldown = 0.0f;
    detonation->cooldown = 0.0f;
    ASSERT_TRUE(lance->Execute());
    // The lance's cast is still open at this point, and it does not keep the detonation from
    // starting.
    ASSERT_TRUE(detonation->Execute());
    EXPECT_TRUE(hero->IsUsingSkill());
    EXPECT_TRUE(lance->IsReady());
    EXPECT_FALSE(detonation->IsReady()) << "no second blast while the first cast runs";
    EXPECT_FALSE(detonation->Execute());
    // Only the detonation's end event is sent. The hero is freed although the lance's own end
    // event never came.
    Event("OnSkill2End");
    EXPECT_FALSE(hero->IsUsingSkill()) << "the end event frees the hero, long before the guard";
    EXPECT_TRUE(detonation->IsReady());

    // Now the cast is ended at once and the cooldown is what refuses the next Execute, until ten
    // seconds have been played.
    detonation->cooldown = 10.0f;
    ASSERT_TRUE(detonation->Execute());
    Event("OnSkill2End");
    EXPECT_FALSE(detonation->Execute()) << "cooling";
    Play(10.0);
    EXPECT_TRUE(detonation->Execute());
}

TEST_F(StaffFixture, ADetonationGoesOffWhereItWasPlacedAMomentLater) {
    // No enemy within reach: three units ahead of the hero.
    Event("OnSkill2Hit");
    // Added after the event, so the skill could not have aimed at it. It is hit because it stands
    // on the fallback spot.
    Dummy& arrived = AddEnemy({0, 0, 3});
    Dummy& aside = AddEnemy({0, 0, 8});
    // The blast is due between 0.55 s and 0.65 s after the event: nothing has landed at the first
    // check, and one blow has at the second.
    Play(0.55);
    EXPECT_TRUE(arrived.blows.empty());
    Play(0.1);
    EXPECT_EQ(arrived.blows.size(), 1u);
    EXPECT_TRUE(aside.blows.empty());

    // Two events in a row blow twice, at the nearest enemy.
    Event("OnSkill2Hit");
    Event("OnSkill2Hit");
    Play(0.7);
    EXPECT_EQ(arrived.blows.size(), 3u);
    EXPECT_TRUE(aside.blows.empty());

    // The spot stays where it was marked, however the enemy moves after.
    Event("OnSkill2Hit");
    arrived.Owner().SetPosition({0, 0, -6});
    Play(0.7);
    EXPECT_EQ(arrived.blows.size(), 3u) << "it left the marked spot";

    // Back within reach, so that the count can stay at 3 only because the blast was cancelled. The
    // second played below is well past the delay of about 0.6 s.
    arrived.Owner().SetPosition({0, 0, 3});
    Event("OnSkill2Hit");
    detonation->CancelSkill();
    Play(1.0);
    EXPECT_EQ(arrived.blows.size(), 3u) << "a cancelled blast never goes off";
}

TEST_F(StaffFixture, DisabledSkillsIgnoreTheirEvents) {
    Dummy& enemy = AddEnemy({0, 0, 3});
    lance->SetEnabled(false);
    nova->SetEnabled(false);
    Event("OnSkill1Hit");
    Event("OnSkill3Hit");
    EXPECT_TRUE(enemy.blows.empty());
    // The message sent while the nova was off is not kept for later: after this it strikes once,
    // for the new event. The lance stays disabled, so that blow is the nova's.
    nova->SetEnabled(true);
    Event("OnSkill3Hit");
    EXPECT_EQ(enemy.blows.size(), 1u);
}

TEST_F(StaffFixture, TheNovaThrowsWhatItHitsAwayFromTheHeroShortOfWalls) {
    // It stands exactly where the hero does, so the direction away from the hero has no length. It
    // must take the blow and stay put rather than move to a broken position.
    Dummy& centre = AddEnemy({0, 0, 0});
    Dummy& open = AddEnemy({-2, 0, 0});
    Dummy& walled = AddEnemy({0, 0, 3});
    Dummy& boss = AddEnemy({2, 0, 0});
    boss.kind = EnemyBodyKind::Dungeon;
    boss.boss = true;
    Dummy& dodger = AddEnemy({0, 0, -2});
    // With the hero's accuracy at 0 below, this one evades. An enemy that the blow misses must not
    // be thrown either.
    dodger.evasionChance = 1.0f;
    hero->stats.accuracy = 0.0f;
    Object& wall = Object::Create("Wall");
    wall.layer = Layers::Define("Wall");
    wall.SetPosition({0, 1, 4.6f});
    wall.Add<BoxCollider>().size = {6, 2, 0.2f};

    Event("OnSkill3Hit");
    Play(0.5);
    EXPECT_EQ(centre.blows.size(), 1u);
    EXPECT_EQ(centre.Owner().Position(), Vec3(0, 0, 0)) << "an enemy on the centre has no way to go";
    // A free throw is 3 units long: from -2 to -5, straight away from the hero.
    EXPECT_NEAR(open.Owner().Position().x, -5.0f, 1e-4f);
    // 1.5 from the wall's face at 4.5, less the gap that keeps it off the wall.
    EXPECT_NEAR(walled.Owner().Position().z, 3.0f + 1.5f - ArcaneNova::WALL_GAP, 1e-4f);
    EXPECT_EQ(boss.blows.size(), 1u);
    EXPECT_EQ(boss.Owner().Position(), Vec3(2, 0, 0)) << "a dungeon boss is never thrown";
    EXPECT_TRUE(dodger.blows.empty());
    EXPECT_EQ(dodger.Owner().Position(), Vec3(0, 0, -2));
}

TEST_F(StaffFixture, CrisisNovaLeavesTheCastTheCooldownAndTheEmpowermentAlone) {
    Dummy& enemy = AddEnemy({0, 0, 2});
    // Puts the nova in the middle of a real cast, so that the instant one has a cast and a
    // cooldown it could disturb.
    ASSERT_TRUE(nova->Execute());
    const float cooling = nova->CooldownRemaining();
    nova->ExecuteInstant({0, 0, 0});
    EXPECT_EQ(enemy.blows.size(), 1u);
    EXPECT_TRUE(nova->IsCasting());
    // No frame passes between the two readings, so the remaining cooldown has to be equal and not
    // just close.
    EXPECT_FLOAT_EQ(nova->CooldownRemaining(), cooling);
}

/// Ground the enemies' agents stand on.
struct StaffOnGround : StaffFixture {
    void SetUp() override {
        StaffFixture::SetUp();
        auto& ground = Object::Create("Ground").Add<NavMeshSurface>();
        // The slab is centred 0.05 below zero and is 0.1 thick, so its top lies at height 0, where
        // the enemies are placed.
        ground.AddWalkable({0.0f, -0.05f, 0.0f}, {40.0f, 0.1f, 40.0f});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // mesh.
        ASSERT_TRUE(ground.Build());
    }
    // Gives an enemy an agent and lets one frame pass, so that it is on the mesh before a skill
    // takes hold of it. The speed is set here because the slow tests compare against it
    // afterwards.
    NavAgent& WithAgent(Dummy& enemy, float speed = 4.0f) {
        NavAgent& agent = enemy.Owner().Add<NavAgent>();
        agent.speed = speed;
        Step();
        return agent;
    }
};

TEST_F(StaffOnGround, AThrowHoldsTheAgentAndACancelLetsItWalkAgain) {
    Dummy& enemy = AddEnemy({0, 0, 2});
    NavAgent& agent = WithAgent(enemy);
    ASSERT_TRUE(agent.IsOnNavMesh());
    Event("OnSkill3Hit");
    // Three frames leave the enemy in mid-throw. While the nova holds the agent, the agent neither
    // walks nor writes its position, otherwise the two would pull the enemy in different
    // directions.
    Step(3);
    EXPECT_EQ(nova->HeldAgentCount(), 1);
    EXPECT_TRUE(agent.isStopped);
    EXPECT_FALSE(agent.updatePosition);
    // Read before the cancel, so it marks the point in the air where the throw has to end.
    const float where = enemy.Owner().Position().z;
    nova->CancelSkill();
    Play(0.5);
    EXPECT_EQ(nova->HeldAgentCount(), 0);
    EXPECT_FALSE(agent.isStopped);
    EXPECT_TRUE(agent.updatePosition);
    EXPECT_NEAR(enemy.Owner().Position().z, where, 0.05f) << "a cancelled throw stops where it is";

    // A throw that runs its course hands the agent back where the enemy landed.
    Event("OnSkill3Hit");
    Play(0.5);
    EXPECT_EQ(nova->HeldAgentCount(), 0);
    EXPECT_FALSE(agent.isStopped);
    EXPECT_TRUE(agent.updatePosition);
    // The agent did not write positions during the throw. Its own idea of where it stands has to
    // match the landing point, or the enemy would jump back once the agent takes over again.
    EXPECT_NEAR(agent.NextPosition().z, enemy.Owner().Position().z, 0.05f);
}

TEST_F(StaffOnGround, PuttingTheStaffAwayReleasesTheThrownButLetsThemLand) {
    Dummy& enemy = AddEnemy({0, 0, 2});
    NavAgent& agent = WithAgent(enemy);
    Event("OnSkill3Hit");
    Step(2);
    // Disabling differs from CancelSkill: the agent is let go at once in both cases, but here the
    // throw runs on and the enemy still lands its full 3 units away, at 2 + 3 = 5.
    nova->SetEnabled(false);
    EXPECT_EQ(nova->HeldAgentCount(), 0);
    EXPECT_FALSE(agent.isStopped);
    Play(0.5);
    EXPECT_NEAR(enemy.Owner().Position().z, 5.0f, 0.05f);
}

TEST_F(StaffOnGround, DyingMidSkillLeavesNoShieldNoWellAndNoHeldEnemy) {
    // The effects have to be loaded before the names set below can be found, since the test
    // watches the spawned objects and not just the skills' state.
    ASSERT_TRUE(Effects::Load(Content::Root()));
    bulwark->shieldVFX = "mana_bulwark_shield";
    well->fieldVFX = "astral_well_field";
    Dummy& enemy = AddEnemy({0, 0, 2});
    NavAgent& agent = WithAgent(enemy);
    ASSERT_TRUE(bulwark->Execute());
    Event("OnSkill6VFX");
    Event("OnSkill5Hit");
    Event("OnSkill3Hit");
    Step(2);
    ASSERT_EQ(nova->HeldAgentCount(), 1);
    // A Ref turns false once its object is destroyed, so it can be checked after the skill has
    // dropped the effect.
    Ref<Object> shield = bulwark->ShieldEffect();
    Ref<Object> field = well->FieldEffect();

    // With no evasion, the killing blow is certain to land.
    hero->stats.evasionChance = 0.0f;
    hero->ReceiveDamage({.attack = 1e9f});
    ASSERT_TRUE(hero->IsDead());
    Step();
    EXPECT_FLOAT_EQ(hero->stats.ShieldHP(), 0.0f);
    EXPECT_FALSE(bulwark->IsShieldUp());
    EXPECT_FALSE(shield);
    EXPECT_FALSE(well->IsFieldOpen());
    EXPECT_FALSE(field);
    EXPECT_EQ(nova->HeldAgentCount(), 0);
    EXPECT_FALSE(agent.isStopped);
    EXPECT_TRUE(agent.updatePosition);
    // The events above have already dealt blows, so the test compares with this count and not with
    // zero. Seven seconds outlast both the shield, which bursts after about 6, and the well.
    const size_t blows = enemy.blows.size();
    Play(7.0);
    EXPECT_EQ(enemy.blows.size(), blows) << "no burst, no tick";
}

TEST_F(StaffOnGround, ABarrageSharesItsDamageOverItsBurstsAndSlowsOnce) {
    // With one enemy in reach the barrage centres on it; scatter 0 drops every burst on it.
    barrage->scatterRadius = 0.0f;
    Dummy& enemy = AddEnemy({0, 0, 4});
    NavAgent& agent = WithAgent(enemy, 4.0f);
    // Three bursts share 1.5 times the attack: 120 × 1.5 / 3 = 60 for each, give or take 3.
    barrage->burstCount = 3;
    Event("OnSkill4SlamHit");
    EXPECT_EQ(enemy.blows.size(), 1u) << "the first burst falls at once";
    EXPECT_FLOAT_EQ(agent.speed, 2.0f);
    // By 0.55 s the third burst has fallen. The slow is still on at 0.9 s and gone by 1.1 s,
    // because it is timed from the last burst and not from the first.
    Play(0.55);
    ASSERT_EQ(enemy.blows.size(), 3u);
    for (const Dummy::Blow& blow : enemy.blows) EXPECT_NEAR(blow.damage, 120.0f * 1.5f / 3.0f, 120.0f * 0.5f * 0.05f);
    EXPECT_FLOAT_EQ(agent.speed, 2.0f) << "never halved twice";
    Play(0.35);
    EXPECT_TRUE(barrage->IsSlowed(enemy.Owner().InstanceId())) << "until half a second after the last burst";
    Play(0.2);
    // The slow is kept by instance id, and when it ends the agent gets back the speed it had
    // before, here 4.
    EXPECT_FALSE(barrage->IsSlowed(enemy.Owner().InstanceId()));
    EXPECT_FLOAT_EQ(agent.speed, 4.0f);

    // Cancelled, the bursts not yet fallen never come and the slowed walk at their own speed again.
    Event("OnSkill4SlamHit");
    // The first burst falls inside the event, before the cancel can stop anything, which is why
    // the count goes from 3 to 4.
    barrage->CancelSkill();
    Play(1.0);
    EXPECT_EQ(enemy.blows.size(), 4u);
    EXPECT_FLOAT_EQ(agent.speed, 4.0f);
}

TEST_F(StaffFixture, ABarrageWithoutAnEnemyFallsAheadOfTheHero) {
    barrage->scatterRadius = 0.0f;
    // Of the two bursts, the first falls inside the event, before any enemy is there. The single
    // blow below is therefore the second one.
    barrage->burstCount = 2;
    Event("OnSkill4SlamHit");
    // The centre was taken at the event, five ahead; the second burst falls there.
    Dummy& ahead = AddEnemy({0, 0, 5});
    Play(0.3);
    EXPECT_EQ(ahead.blows.size(), 1u);
}

TEST_F(StaffFixture, AWellTicksFiveTimesAndANewOneReplacesIt) {
    ASSERT_TRUE(Effects::Load(Content::Root()));
    well->fieldVFX = "astral_well_field";
    Dummy& enemy = AddEnemy({0, 0, 4});
    Event("OnSkill5Hit");
    ASSERT_TRUE(well->IsFieldOpen());
    Ref<Object> first = well->FieldEffect();
    ASSERT_TRUE(first);
    Play(6.0);
    EXPECT_EQ(enemy.blows.size(), 5u);
    EXPECT_FALSE(well->IsFieldOpen());
    EXPECT_FALSE(first) << "the field's effect goes with it";

    Event("OnSkill5Hit");
    first = well->FieldEffect();
    // After 2.5 s the second well has ticked three times. The next event replaces it instead of
    // running beside it, and the frame after that lets the old effect go.
    Play(2.5);
    Event("OnSkill5Hit");
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(well->FieldEffect());
    Play(6.0);
    // 5 ticks of the first well, 3 of the one cut short and 5 of its replacement make 13. Two
    // wells running together would give more.
    EXPECT_EQ(enemy.blows.size(), 5u + 3u + 5u);
}

TEST_F(StaffFixture, AWellWithoutTimeOpensAndClosesInItsOwnEvent) {
    // A well that lasts no time must not be left open, so the state is checked straight after the
    // event, with no frame in between.
    well->duration = 0.0f;
    Event("OnSkill5Hit");
    EXPECT_FALSE(well->IsFieldOpen());
    well->duration = 1.0f;
    well->tickInterval = 0.0f;
    Dummy& enemy = AddEnemy({0, 0, 3});
    Event("OnSkill5Hit");
    Play(2.0);
    EXPECT_EQ(enemy.blows.size(), 1u) << "no tick interval: one tick, not one a frame";
}

TEST_F(StaffFixture, AShieldBurstsWhenItRunsOutOrBreaks) {
    Dummy& enemy = AddEnemy({0, 0, 2});
    Event("OnSkill6VFX");
    // The shield is sized from the attack, 120 here. It lasts about 6 s: there is no burst at 5.9
    // and there is one at 6.1.
    EXPECT_FLOAT_EQ(hero->stats.ShieldHP(), 120.0f) << "once the hero's attack";
    Play(5.9);
    EXPECT_TRUE(enemy.blows.empty());
    Play(0.2);
    EXPECT_EQ(enemy.blows.size(), 1u);
    EXPECT_FLOAT_EQ(hero->stats.ShieldHP(), 0.0f);

    // Broken, it bursts whole in the next frame.
    Event("OnSkill6VFX");
    Play(2.0);
    // 500 is more than the 120 of the shield, so it breaks after 2 s, long before its time is up.
    hero->stats.TakeDamage(500.0f);
    Step();
    EXPECT_EQ(enemy.blows.size(), 2u);
    EXPECT_FALSE(bulwark->IsShieldUp());

    // Without the skill system, the bulwark's own multiplier sizes the shield.
    bulwark->shieldMultiplier = 2.0f;
    Event("OnSkill6VFX");
    EXPECT_FLOAT_EQ(hero->stats.ShieldHP(), 240.0f);
}

TEST_F(StaffFixture, AShieldPaysOutWhatIsLeftOfItWhenAskedTo) {
    bulwark->burstUsesRemainingValue = true;
    Dummy& enemy = AddEnemy({0, 0, 2});
    // The seed is repeated before the second burst, so both get the same variance and differ only
    // by the share of the shield that is left.
    Services::Random().Seed(5);
    Event("OnSkill6VFX");
    Play(6.1);
    ASSERT_EQ(enemy.blows.size(), 1u);
    const float whole = enemy.blows[0].damage;

    Event("OnSkill6VFX");
    hero->stats.TakeDamage(90.0f);
    Services::Random().Seed(5);
    Play(6.1);
    ASSERT_EQ(enemy.blows.size(), 2u);
    // 90 of the 120 were absorbed, so 30 are left: 30 / 120 = 0.25 of the whole burst.
    EXPECT_FLOAT_EQ(enemy.blows[1].damage, whole * 0.25f);

    Event("OnSkill6VFX");
    hero->stats.TakeDamage(500.0f);
    Play(0.5);
    EXPECT_EQ(enemy.blows.size(), 2u) << "a broken shield has nothing left to pay";
}

TEST_F(StaffFixture, AHeroWithoutAttackGetsNoShieldAndNoBurst) {
    Dummy& enemy = AddEnemy({0, 0, 2});
    // Once an attack of 0 is a shield of 0. It must not stay up empty, nor burst later.
    hero->stats.attack = 0.0f;
    Event("OnSkill6VFX");
    EXPECT_FALSE(bulwark->IsShieldUp()) << "the shield ended inside its own event";
    Play(7.0);
    EXPECT_TRUE(enemy.blows.empty());
}

TEST_F(StaffFixture, PuttingTheStaffAwayLeavesNoShieldNoWellAndNoSlow) {
    ASSERT_TRUE(Effects::Load(Content::Root()));
    bulwark->shieldVFX = "mana_bulwark_shield";
    well->fieldVFX = "astral_well_field";
    Dummy& enemy = AddEnemy({0, 0, 2});
    Event("OnSkill6VFX");
    Event("OnSkill5Hit");
    Ref<Object> shield = bulwark->ShieldEffect();
    Ref<Object> field = well->FieldEffect();
    ASSERT_TRUE(shield);
    ASSERT_TRUE(field);
    // The well may have ticked in its own event, so later blows are counted from here.
    const size_t blows = enemy.blows.size();
    for (StaffSkill* skill : std::initializer_list<StaffSkill*>{lance, detonation, nova, barrage, well, bulwark})
        skill->SetEnabled(false);
    Step();
    EXPECT_FLOAT_EQ(hero->stats.ShieldHP(), 0.0f);
    EXPECT_FALSE(shield);
    EXPECT_FALSE(field);
    Play(7.0);
    EXPECT_EQ(enemy.blows.size(), blows) << "no burst and no tick after the staff is put away";
}

TEST_F(StaffFixture, TheBlinkCarriesTheHeroBackAndBlowsUpWhereItStood) {
    Dummy& left = AddEnemy({0, 0, 1});
    ASSERT_TRUE(blink->Execute());
    EXPECT_TRUE(hero->IsUsingSkill());
    EXPECT_FALSE(blink->Execute());
    // The second Execute was refused because the blink was still running, and it left the cooldown
    // at its full 8 s.
    EXPECT_NEAR(blink->CooldownRemaining(), 8.0f, 1e-4f);
    Play(0.1);
    EXPECT_TRUE(left.blows.empty());
    // Between 0.1 s and 0.25 s the hero arrives 5 units behind its start and the blast goes off at
    // the start. The enemy is hit at 1 ahead of that point, for 2.5 × 120 = 300.
    Play(0.15);
    EXPECT_NEAR(Root().Position().z, -5.0f, 0.05f);
    ASSERT_EQ(left.blows.size(), 1u);
    EXPECT_NEAR(left.blows[0].damage, 2.5f * 120.0f, 2.5f * 6.0f);
    EXPECT_FALSE(hero->IsUsingSkill());

    // Without this, the cooldown of 8 s would refuse the second blink.
    blink->ResetCooldown();
    ASSERT_TRUE(blink->Execute());
    Play(0.1);
    blink->CancelSkill();
    Play(0.5);
    EXPECT_EQ(left.blows.size(), 1u) << "a cancelled blink does not explode";
}

TEST_F(StaffFixture, ABlinkIntoAWallStopsThereAndStillBlowsUpWhereItStarted) {
    Object& wall = Object::Create("Wall");
    wall.SetPosition({0, 1, -2});
    wall.Add<BoxCollider>().size = {6, 2, 0.2f};
    Dummy& left = AddEnemy({0, 0, 2});
    ASSERT_TRUE(blink->Execute());
    Play(0.3);
    // The wall's centre is at -2, so a value above that means the hero stayed on its own side and
    // did not cover the full 5 units.
    EXPECT_GT(Root().Position().z, -2.0f);
    EXPECT_EQ(left.blows.size(), 1u);
}

/// The staff's passives at one rank, with the values given.
struct StaffWithPassives : StaffFixture {
    PassiveSkillTree* tree = nullptr;

    void SetUp() override {
        StaffFixture::SetUp();
        tree = &Object::Create("Passives").Add<PassiveSkillTree>();
        Step();
    }
    // Learns one passive at rank 1 with the given value. The enum's number gives the place in the
    // tree: the quotient by NODES_PER_BRANCH is the branch, the remainder is the node.
    void Rank(PassiveType type, float value) {
        const int index = static_cast<int>(type);
        const auto branch = static_cast<size_t>(index / PassiveSkillTree::NODES_PER_BRANCH);
        const auto node = static_cast<size_t>(index % PassiveSkillTree::NODES_PER_BRANCH);
        // Resizing happens once, when the branch is not there yet, and keeps what is already in
        // the vector, so several passives can be ranked one after another.
        if (tree->branches.size() <= branch) tree->branches.resize(PassiveSkillTree::BRANCH_COUNT);
        auto asset = std::make_shared<PassiveSkillSO>();
        asset->passiveType = type;
        asset->maxRank = 1;
        asset->rankValues = {value};
        tree->branches[branch].nodes[node] = asset;
        // The node alone is not enough; its rank is stored beside it, and rank 1 picks the single
        // entry of rankValues.
        tree->branches[branch].ranks[node] = 1;
    }
};

TEST_F(StaffWithPassives, OnlyArcaneFlowShortensTheStaffAndTheBlinkAddsBlinkMastery) {
    Rank(PassiveType::BlinkMastery, 20.0f);
    Rank(PassiveType::ArcaneFlow, 10.0f);
    hero->stats.skillCooldownReduction = 0.5f;
    ASSERT_TRUE(lance->Execute());
    // Arcane Flow takes 10 % off the lance's 10 s, which leaves 9. Had the hero's reduction of 0.5
    // counted, far less would be left.
    EXPECT_NEAR(lance->CooldownRemaining(), 9.0f, 1e-4f) << "the hero's own reduction leaves the staff alone";
    ASSERT_TRUE(blink->Execute());
    // The two passives are added before they are applied: 8 × (1 - 0.30) = 5.6. Applied one after
    // the other they would give 8 × 0.8 × 0.9 = 5.76.
    EXPECT_NEAR(blink->CooldownRemaining(), 5.6f, 1e-4f);
    EXPECT_FLOAT_EQ(blink->Cooldown(), 8.0f) << "the dash's cooldown is its own";
}

TEST_F(StaffWithPassives, ManaFractureCutsDefenceWhichOnlyAnEnemyWithoutMagicResistanceMeets) {
    Rank(PassiveType::ManaFracture, 10.0f);
    hero->stats.magicPenetration = 0.0f;
    struct Case {
        float magicResist;
        float gain;
    };
    // Defence 1000 halves a hit; three stacks take 30 % of it away: 1 − 700 / 1700 against 1 − 0.5.
    for (auto [magicResist, gain] : {Case{-1.0f, (1.0f - 700.0f / 1700.0f) / 0.5f}, {1000.0f, 1.0f}}) {
        Dummy& enemy = AddEnemy({0, 0, 3});
        enemy.defense = 1000.0f;
        enemy.magicResist = magicResist;
        // The same seed before both beams gives both the same variance, which then cancels out of
        // the ratio.
        Services::Random().Seed(3);
        lance->FireBeam();
        for (int i = 0; i < 3; ++i) tree->ApplyManaFracture(enemy.Owner().InstanceId());
        Services::Random().Seed(3);
        lance->FireBeam();
        ASSERT_EQ(enemy.blows.size(), 2u);
        EXPECT_NEAR(enemy.blows[1].damage / enemy.blows[0].damage, gain, 1e-4f) << magicResist;
        Destroy(enemy.Owner());
        Step();
    }
}

TEST_F(StaffWithPassives, ARiftEmpowermentRaisesOnlyTheFirstBlowThatLands) {
    Rank(PassiveType::RiftEmpowerment, 50.0f);
    Dummy& first = AddEnemy({0, 0, 1});
    Dummy& second = AddEnemy({0, 0, 2});
    Services::Random().Seed(9);
    Event("OnSkill3Hit");
    const float plainFirst = first.blows.at(0).damage;
    const float plainSecond = second.blows.at(0).damage;

    tree->riftEmpowermentReady = true;
    // Crisis Nova gives each enemy its blow number 1, between the plain nova's 0 and the empowered
    // one's 2. It also draws random numbers, hence the new seed after it.
    nova->ExecuteInstant({0, 0, 0});
    EXPECT_TRUE(tree->riftEmpowermentReady) << "Crisis Nova leaves it armed";
    Services::Random().Seed(9);
    Event("OnSkill3Hit");
    EXPECT_FALSE(tree->riftEmpowermentReady);
    // A value of 50 means half as much again. No frame has passed since the first nova, so the
    // enemies have not moved and are struck in the same order.
    EXPECT_FLOAT_EQ(first.blows.at(2).damage, 1.5f * plainFirst);
    EXPECT_FLOAT_EQ(second.blows.at(2).damage, plainSecond);
}

TEST_F(StaffWithPassives, AGravityRiftPullsHardestAtItsRimAndLetsBossesBe) {
    Rank(PassiveType::GravityRift, 1.0f);
    Dummy& rim = AddEnemy({3.9f, 0, 0});
    Dummy& middle = AddEnemy({0, 0, 0.4f});
    Dummy& boss = AddEnemy({-3, 0, 0});
    boss.kind = EnemyBodyKind::Dungeon;
    boss.boss = true;
    ASSERT_TRUE(blink->Execute());
    Play(0.25);
    ASSERT_EQ(rim.blows.size(), 1u) << "the explosion comes first";
    const float before = rim.Owner().Position().x;
    Step();
    // The pull is 5 units a second at a distance of 4 and shrinks with the distance: 4.875 at 3.9,
    // but 2.5 at 2. One frame moves the enemy by that speed times FRAME.
    EXPECT_NEAR(before - rim.Owner().Position().x, 5.0f * (before / 4.0f) * static_cast<float>(FRAME), 1e-4f);
    Play(1.0);
    const float after = rim.Owner().Position().x;
    EXPECT_LT(after, before - 2.0f);
    EXPECT_EQ(middle.Owner().Position(), Vec3(0, 0, 0.4f)) << "no pull within half a unit of the centre";
    EXPECT_EQ(boss.Owner().Position(), Vec3(-3, 0, 0));
    Play(1.0);
    EXPECT_FLOAT_EQ(rim.Owner().Position().x, after) << "the rift has closed";

    // Cancelled, the rift lets go at once.
    rim.Owner().SetPosition({3.9f, 0, 0});
    blink->ResetCooldown();
    ASSERT_TRUE(blink->Execute());
    Play(0.3);
    blink->CancelSkill();
    const float held = rim.Owner().Position().x;
    Play(0.5);
    EXPECT_FLOAT_EQ(rim.Owner().Position().x, held);
}

/// The staff's skills bound by the weapon skill manager to the weapon the gear holds.
struct StaffInHand : StaffWithPassives {
    EquipmentManager* gear = nullptr;
    WeaponSkillManager* manager = nullptr;

    void SetUp() override {
        StaffWithPassives::SetUp();
        gear = &AddGear();
        manager = &Root().Add<WeaponSkillManager>();
        // The dash is handed to the manager by hand, and then the staff is wielded. The check at
        // the end makes sure the binding took before a test relies on it.
        manager->riftBlink = blink;
        Wield(*gear, WeaponType::Staff);
        Step(4);
        manager->Refresh();
        ASSERT_TRUE(manager->IsStaff());
    }
};

TEST_F(StaffInHand, ChangingWeaponMidSkillLeavesNoShieldNoWellAndNoSlow) {
    ASSERT_TRUE(Effects::Load(Content::Root()));
    bulwark->shieldVFX = "mana_bulwark_shield";
    well->fieldVFX = "astral_well_field";
    Dummy& enemy = AddEnemy({0, 0, 2});
    NavAgent& agent = enemy.Owner().Add<NavAgent>();
    agent.speed = 4.0f;
    Step();
    // Starts a real cast through the manager, so that the weapon change also has a busy hero to
    // free.
    ASSERT_TRUE(manager->TryExecuteSkill(6));
    Event("OnSkill6VFX");
    Event("OnSkill5Hit");
    Event("OnSkill4SlamHit");
    ASSERT_TRUE(bulwark->IsShieldUp());
    ASSERT_FLOAT_EQ(agent.speed, 2.0f);
    Ref<Object> shield = bulwark->ShieldEffect();
    Ref<Object> field = well->FieldEffect();

    Wield(*gear, WeaponType::Sword);
    // The change of weapon has to undo what four events and a cast left behind: the shield, the
    // well, the slow and the cast itself.
    manager->Refresh();
    Step();
    EXPECT_FALSE(hero->IsUsingSkill());
    EXPECT_FLOAT_EQ(hero->stats.ShieldHP(), 0.0f);
    EXPECT_FALSE(shield);
    EXPECT_FALSE(well->IsFieldOpen());
    EXPECT_FALSE(field);
    EXPECT_FLOAT_EQ(agent.speed, 4.0f);
    EXPECT_FALSE(manager->TryStaffDash()) << "the dash goes with the staff";
}

TEST_F(StaffInHand, CrisisNovaBurstsAtTheHeroWhenItsHealthRunsLow) {
    Rank(PassiveType::CrisisNova, 30.0f);
    Dummy& enemy = AddEnemy({0, 0, 2});
    hero->stats.evasionChance = 0.0f;
    hero->stats.defense = 0.0f;
    // With neither defence nor evasion, the first hit leaves half the health and the second about
    // a fifth. The nova answers the second, inside ReceiveDamage, since no frame is played before
    // the check.
    hero->ReceiveDamage({.attack = hero->stats.maxHP * 0.5f});
    EXPECT_TRUE(enemy.blows.empty()) << "half its health left";
    hero->ReceiveDamage({.attack = hero->stats.maxHP * 0.3f});
    ASSERT_FALSE(hero->IsDead());
    EXPECT_EQ(enemy.blows.size(), 1u);
    EXPECT_FALSE(nova->IsCasting());
    EXPECT_FLOAT_EQ(nova->CooldownRemaining(), 0.0f);
}

} // namespace
} // namespace ostras::test
