/*
 * Runs the sword's six skills on a test hero and checks their blows, cooldowns, rage, buffs and
 * effects. Execute returns the cooldown in seconds, or 0 when the skill refuses; the countdown
 * itself is kept by the hero, so a test that calls Execute directly can repeat a skill as soon as
 * the last cast has ended. After that the clip's events deal the damage and end the cast while
 * Play runs, or the test calls the same methods itself to pick the moment. The last fixture adds
 * gear and a weapon manager, to cut a running buff and storm short by death or by another weapon.
 */
#include "scenes/actors/SwordSkills.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/audio/Sounds.h"
#include "engine/effects/Effect.h"
#include "engine/effects/Effects.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/hero/combat/RageSystem.h"
#include "game/skills/PassiveSkillTree.h"
#include "game/skills/SkillSlotData.h"
#include "game/skills/SkillSystem.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/skills/sword/BladeFervor.h"
#include "game/skills/sword/BladeTempest.h"
#include "game/skills/sword/FlashStrike.h"
#include "game/skills/sword/MyriadBladesConvergence.h"
#include "game/skills/sword/PhantomSlash.h"
#include "game/skills/sword/WhirlwindSlash.h"
#include "tests/game/hero/HeroFixture.h"
#include "tests/game/skills/SkillTestKit.h"

namespace ostras::test {
namespace {

/// The knight with the sword's six skills on its root, as every scene's rig has them, and a plain hero: attack 100,
/// never critical, so that every blow deals 95 to 105 times the skill's multiplier.
struct SwordSkills : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        ASSERT_TRUE(Effects::Load(Content::Root()));
        hero->stats.attack = 100.0f;
        hero->stats.critChance = 0.0f;
        AddSwordSkills(Root());
        // The gauge gains 1 for a hit it hears, and the maximum is far above what a test can
        // reach, so CurrentRage can be read as a plain count.
        rage = &Object::Create("Rage").Add<RageSystem>();
        rage->ragePerSkill = 1;
        rage->maxRage = 1000;
        Step();
    }

    /// Each skill hit that the rage gauge hears adds one.
    RageSystem* rage = nullptr;

    // The skill has to be on the root already, because the pointer is dereferenced unchecked.
    // SetUp adds the six before a test can ask for one.
    template <class Skill>
    Skill& Get() const {
        return *Root().Get<Skill>();
    }

    /// The effects playing under the hero whose name says `name`.
    int EffectsOnHero(std::string_view name) const {
        int count = 0;
        for (const Effect* effect : Root().GetAllInChildren<Effect>())
            if (effect->Owner().name.find(name) != std::string::npos) ++count;
        return count;
    }
};

float Total(const Dummy& enemy) {
    float total = 0.0f;
    for (const Dummy::Blow& blow : enemy.blows) total += blow.damage;
    return total;
}

// Uses the plain hero fixture and loads the sounds as well, since the skills are expected to hold
// real clips and not null pointers.
TEST_F(HeroFixture, EverySwordSkillOfTheRigHasItsOwnEffectsAndSounds) {
    ASSERT_TRUE(Effects::Load(Content::Root()));
    ASSERT_TRUE(Sounds::Load(Content::Root()));
    AddSwordSkills(Root());
    const auto& phantom = *Root().Get<PhantomSlash>();
    const auto& flash = *Root().Get<FlashStrike>();
    const auto& whirlwind = *Root().Get<WhirlwindSlash>();
    const auto& myriad = *Root().Get<MyriadBladesConvergence>();
    const auto& fervor = *Root().Get<BladeFervor>();
    const auto& tempest = *Root().Get<BladeTempest>();
    const std::vector<std::string> effects{phantom.slashVFX, phantom.dashTrailVFX, phantom.hitVFX,   flash.slashVFX,
                                           flash.hitVFX,     whirlwind.slashVFX,   whirlwind.hitVFX, myriad.dashVFX,
                                           myriad.slamVFX,   myriad.hitVFX,        fervor.buffVFX,   tempest.stormVFX,
                                           tempest.hitVFX};
    std::set<std::string> distinct;
    for (const std::string& effect : effects) {
        EXPECT_NE(Effects::Find(effect), nullptr) << effect;
        distinct.insert(effect);
    }
    // A set keeps each name once, so any name shared by two fields makes it smaller than the list.
    EXPECT_EQ(distinct.size(), effects.size()) << "no skill borrows another's look";
    const std::vector<std::shared_ptr<const AudioClip>> sounds{
        phantom.slashSFX, phantom.hitSFX, flash.slashSFX, flash.hitSFX,   whirlwind.slashSFX, whirlwind.hitSFX,
        myriad.dashSFX,   myriad.slamSFX, myriad.hitSFX,  fervor.castSFX, tempest.castSFX,    tempest.tickSFX};
    for (size_t i = 0; i < sounds.size(); ++i) EXPECT_NE(sounds[i], nullptr) << i;
    // Shared pointers compare by address, so two fields that hold the same clip object are caught
    // here, whatever they are called.
    EXPECT_EQ(std::set(sounds.begin(), sounds.end()).size(), sounds.size());
}

TEST_F(SwordSkills, PhantomSlashCutsEachEnemyInItsWayOnceAndEndsItsOwnCast) {
    std::vector<Dummy*> row;
    for (int i = 1; i <= 5; ++i) row.push_back(&AddEnemy({0.0f, 0.0f, 1.0f * i}));
    auto& phantom = Get<PhantomSlash>();
    // The 6 is the cooldown, handed to the caller. The 0 below means that the cast did not start.
    EXPECT_FLOAT_EQ(phantom.Execute(), 6.0f);
    EXPECT_TRUE(hero->IsUsingSkill());
    EXPECT_FLOAT_EQ(phantom.Execute(), 0.0f) << "refused while the dash runs";
    Play(0.5);
    for (const Dummy* enemy : row) {
        ASSERT_EQ(enemy->blows.size(), 1u) << "an enemy found on several frames is cut once";
        // 1.5 × 100 = 150, with 7.5 either way for the variance and a little room for rounding.
        EXPECT_NEAR(enemy->blows[0].damage, 150.0f, 7.6f);
    }
    EXPECT_NEAR(Root().Position().z, 5.0f, 0.4f) << "the dash carries the hero its distance toward the enemies";
    EXPECT_FALSE(phantom.IsActive());
    EXPECT_FALSE(hero->IsUsingSkill()) << "the hero is free without the cast guard";
    EXPECT_EQ(rage->CurrentRage(), 1) << "rage once a cast";

    // Cuts that all miss grant nothing.
    hero->stats.accuracy = 0.0f;
    for (Dummy* enemy : row) enemy->evasionChance = 1.0f;
    // The first dash left the hero at about 5, so it goes back to the start, to sweep over the
    // same five enemies again.
    Root().SetPosition(ZERO);
    phantom.Execute();
    Play(0.5);
    EXPECT_EQ(row[0]->blows.size(), 1u);
    EXPECT_EQ(rage->CurrentRage(), 1);
}

TEST_F(SwordSkills, PhantomSlashCountsTheKillsOfItsDash) {
    // The enemy with 50 health dies from a cut of at least 142.5; the other survives, so the count
    // must be 1 and not 2.
    AddEnemy({0.0f, 0.0f, 2.0f}, 50.0f);
    AddEnemy({0.0f, 0.0f, 3.0f});
    auto& phantom = Get<PhantomSlash>();
    phantom.Execute();
    Play(0.5);
    EXPECT_EQ(phantom.KillCount(), 1);
}

TEST_F(SwordSkills, AKillInTheDashGivesBackTheShadowReturnShareOfTheCooldownLeft) {
    ASSERT_TRUE(PassiveSkillTree::Load(Content::Root()));
    auto& tree = Object::Create("Skills").Add<PassiveSkillTree>();
    Step();
    std::vector<int32_t> ranks(36, 0);
    // The ranks form one flat list indexed by the passive's enum value. Rank 5 gives the refund of
    // a quarter that is checked below.
    ranks[static_cast<size_t>(PassiveType::ShadowDash)] = 5;
    tree.SetAllRanks(ranks);
    ASSERT_FLOAT_EQ(tree.GetShadowDashRefund(), 0.25f);

    Dummy& weak = AddEnemy({0.0f, 0.0f, 2.0f}, 50.0f);
    ASSERT_TRUE(hero->TryUseSkill(0));
    Play(0.5);
    ASSERT_TRUE(weak.IsDead());
    // About 5.63 s were left when the dash ended; a quarter of that came back, and 0.13 s has run since.
    EXPECT_NEAR(hero->GetSkillCooldownRemaining(0), 4.09f, 0.05f);

    // Six seconds clear the remaining 4.09, so the hero accepts the skill again. This time the
    // target survives, and 6 - 0.5 = 5.5 is left.
    Play(6.0);
    AddEnemy({0.0f, 0.0f, 8.0f});
    ASSERT_TRUE(hero->TryUseSkill(0));
    Play(0.5);
    EXPECT_NEAR(hero->GetSkillCooldownRemaining(0), 5.5f, 0.05f) << "no kill, no refund";
}

TEST_F(SwordSkills, FlashStrikeCutsItsConeAndRewardsALoneTarget) {
    // The angle passed in is the whole cone: 60 degrees means 30 to either side, so 29 is inside
    // and 31 is not, and the sign makes no difference.
    for (auto [degrees, inside] : {std::pair{29.0f, true}, {31.0f, false}, {0.0f, true}, {-29.0f, true}})
        EXPECT_EQ(FlashStrike::InCone(FORWARD, AngleAxis(degrees, UP) * FORWARD * 3.0f, 60.0f), inside) << degrees;

    auto& flash = Get<FlashStrike>();
    Dummy& lone = AddEnemy({0.0f, 0.0f, 3.0f});
    Dummy& behind = AddEnemy({0.0f, 0.0f, -3.0f});
    flash.Execute();
    flash.DealDamage();
    ASSERT_EQ(lone.blows.size(), 1u);
    // 2 × 100 × 1.5 = 300, with a variance of 15.
    EXPECT_NEAR(lone.blows[0].damage, 300.0f, 15.1f) << "twice the roll, and half again for a lone target";
    EXPECT_TRUE(behind.blows.empty()) << "the hero turned to the nearest and cuts only ahead";
    flash.EndSkill();
    EXPECT_FALSE(hero->IsUsingSkill());

    // This enemy stands about 18 degrees off the line to the first one, well within the 30 on that
    // side.
    Dummy& second = AddEnemy({1.0f, 0.0f, 3.0f});
    flash.Execute();
    flash.DealDamage();
    ASSERT_EQ(second.blows.size(), 1u);
    EXPECT_NEAR(second.blows[0].damage, 200.0f, 10.1f) << "two in the cone: no bonus";
    EXPECT_NEAR(lone.blows[1].damage, 200.0f, 10.1f);
    flash.EndSkill();

    // A miss is no target: the one that is struck still stands alone.
    second.evasionChance = 1.0f;
    hero->stats.accuracy = 0.0f;
    flash.Execute();
    flash.DealDamage();
    EXPECT_EQ(second.blows.size(), 1u);
    EXPECT_NEAR(lone.blows[2].damage, 300.0f, 15.1f);
}

TEST_F(SwordSkills, TheSlashClipsCutAndFreeTheHeroWellInsideTheGuard) {
    Dummy& enemy = AddEnemy({0.0f, 0.0f, 2.0f});
    auto& flash = Get<FlashStrike>();
    auto& whirlwind = Get<WhirlwindSlash>();
    flash.Execute();
    // Nothing is called by hand here: within 0.7 s the clip's own events deal the cut and end the
    // cast.
    Play(0.7);
    ASSERT_EQ(enemy.blows.size(), 1u) << "the clip's hit event";
    EXPECT_FALSE(flash.IsActive()) << "and its end event";
    EXPECT_FALSE(hero->IsUsingSkill());
    // An event can still arrive after the cast has ended, so the skill must check that it is
    // active before it deals damage.
    flash.DealDamage();
    EXPECT_EQ(enemy.blows.size(), 1u) << "a hit event after the cast ended does nothing";

    whirlwind.Execute();
    Play(1.2);
    ASSERT_EQ(enemy.blows.size(), 2u);
    EXPECT_NEAR(enemy.blows[1].damage, 180.0f, 9.1f);
    EXPECT_FALSE(hero->IsUsingSkill());
}

TEST_F(SwordSkills, TheStarCrossesItsCentreFourTimesAndTheSlamLandsOnIt) {
    // The directions come in opposite pairs: forward left and back right, then forward right and
    // back left. With FORWARD and RIGHT as axes, each component is √0.5, about 0.707.
    const std::array<Vec3, 4> star = MyriadBladesConvergence::StarDiagonals(FORWARD, RIGHT);
    const float s = std::sqrt(0.5f);
    const std::array<Vec3, 4> expected{Vec3{-s, 0, s}, Vec3{s, 0, -s}, Vec3{s, 0, s}, Vec3{-s, 0, -s}};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(Distance(star[i], expected[i]), 0.0f, 1e-6f) << i;
    EXPECT_EQ(MyriadBladesConvergence::StarDiagonals(ZERO, ZERO)[0], ZERO) << "no direction, no dash";

    // The opening dash stops 2 m on; the enemy stands just beyond, where every diagonal passes.
    Dummy& centre = AddEnemy({0.0f, 0.0f, 2.5f});
    auto& myriad = Get<MyriadBladesConvergence>();
    EXPECT_FLOAT_EQ(myriad.Execute(), 20.0f);
    EXPECT_TRUE(hero->HasMitigationWindow());
    // Execute may already have struck with the opening dash, so the early slam is compared with
    // the count at this moment.
    const size_t opening = centre.blows.size();
    myriad.DealSlamDamage();
    EXPECT_EQ(centre.blows.size(), opening) << "no slam before the top of the leap";
    Play(2.0);
    // 1 + 4 + 1 blows: five cuts at 0.8 × 100 = 80 and a slam at 2 × 100 = 200, six times the
    // attack in all.
    ASSERT_EQ(centre.blows.size(), 6u) << "the opening dash, four diagonals and the slam";
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(centre.blows[i].damage, 80.0f, 4.1f) << i;
    EXPECT_NEAR(centre.blows[5].damage, 200.0f, 10.1f);
    EXPECT_EQ(rage->CurrentRage(), 1) << "the dashes grant no rage; the slam that struck does";
    EXPECT_NEAR(Distance(Flat(Root().Position()), Vec3{0.0f, 0.0f, 2.0f}), 0.0f, 0.3f);
    EXPECT_NEAR(Root().Position().y, 0.0f, 0.01f) << "back on the ground";
    EXPECT_FALSE(myriad.IsActive());
    // The mover is switched off for the leap. Left off, it would leave the hero unable to walk
    // after the landing.
    EXPECT_TRUE(Root().Get<CharacterMover>()->IsEnabled()) << "the mover is on again after the landing";
    EXPECT_TRUE(hero->IsUsingSkill()) << "until the clip ends";
    Play(0.6);
    EXPECT_FALSE(hero->IsUsingSkill());
    EXPECT_EQ(centre.blows.size(), 6u);
}

TEST_F(SwordSkills, TheSkillLevelSetsTheStarsWholeDamageAndTheFervorsBonus) {
    auto& myriad = Get<MyriadBladesConvergence>();
    auto& fervor = Get<BladeFervor>();
    // Without a skill system there is no level to read, so the multipliers set on the skills count
    // as they are.
    EXPECT_FLOAT_EQ(myriad.GetScaleFactor(), 1.0f) << "no skill system";
    EXPECT_FLOAT_EQ(fervor.GetCritBonus(), 0.05f);

    auto& system = Object::Create("Skills").Add<SkillSystem>();
    Step();
    SkillSlotData& star = *system.GetSkill(0, 4);
    SkillSlotData& edge = *system.GetSkill(0, 5);
    struct Case {
        float percent, dash, slam;
        float dashShare, slamShare;
    };
    // Five dash cuts and the slam on one enemy add up to the level's percent.
    for (auto [percent, dash, slam, dashShare, slamShare] : {Case{600, 0.8f, 2.0f, 0.8f, 2.0f},
                                                             {660, 0.8f, 2.0f, 0.88f, 2.2f},
                                                             {600, 1.0f, 1.0f, 1.0f, 1.0f},
                                                             {600, 0.0f, 0.0f, 0.0f, 0.0f}}) {
        star.baseDamagePercent = percent;
        // No growth per level, so the slot's level does not matter and the percent is exactly the
        // one set.
        star.damagePerLevel = 0.0f;
        myriad.dashDamageMultiplier = dash;
        myriad.slamDamageMultiplier = slam;
        EXPECT_NEAR(myriad.GetDashDamage(), dashShare, 1e-5f) << percent << " " << dash;
        EXPECT_NEAR(myriad.GetSlamDamage(), slamShare, 1e-5f) << percent << " " << slam;
        EXPECT_NEAR(5.0f * myriad.GetDashDamage() + myriad.GetSlamDamage(), dash + slam > 0 ? percent / 100.0f : 0.0f,
                    1e-5f);
    }
    edge.baseDamagePercent = 8.0f;
    edge.damagePerLevel = 0.0f;
    EXPECT_FLOAT_EQ(fervor.GetCritBonus(), 0.08f) << "the level's percent is the critical chance it adds";
    fervor.Execute();
    EXPECT_NEAR(hero->stats.TempCritChance(), 0.08f, 1e-6f);
}

TEST_F(SwordSkills, TheSlamEventInTheFallDealsTheSlamOnce) {
    Dummy& enemy = AddEnemy({3.0f, 0.0f, 3.0f});
    auto& myriad = Get<MyriadBladesConvergence>();
    // Short, narrow dashes never reach the enemy, which is more than 4 units away. Any blow it
    // takes is therefore the slam's.
    myriad.diagonalDashDist = 0.5f;
    myriad.slashWidth = 0.1f;
    myriad.Execute();
    EXPECT_NEAR(Distance(Root().Forward(), Normalized(Vec3{1.0f, 0.0f, 1.0f})), 0.0f, 1e-3f)
        << "the star opens toward the nearest enemy";
    while (!myriad.SlamReady() && myriad.IsActive()) Step();
    // The loop also stops when the skill ends without ever being ready, so this check tells the
    // two cases apart.
    ASSERT_TRUE(myriad.SlamReady());
    myriad.DealSlamDamage();
    myriad.DealSlamDamage();
    // Lets the hero land. The landing would deal the slam itself had the event not done so, and
    // must now leave it out.
    Play(1.0);
    EXPECT_EQ(enemy.blows.size(), 1u) << "the landing deals nothing more";
}

TEST_F(SwordSkills, TheGroundUnderTheHeroIsNeverItsOwnHead) {
    Object& floor = Object::Create("Floor");
    // Centred at 0.25 and 0.5 thick, the floor has its top at 0.5, and it reaches 5 units to each
    // side. The query at 20 therefore finds nothing and gives 0.
    floor.SetPosition({0.0f, 0.25f, 0.0f});
    floor.Add<BoxCollider>().size = {10.0f, 0.5f, 10.0f};
    Root().SetPosition({0.0f, 0.5f, 0.0f});
    auto& myriad = Get<MyriadBladesConvergence>();
    EXPECT_FLOAT_EQ(myriad.GetGroundY({0.0f, 0.0f, 0.0f}), 0.5f) << "the ray passes through the hero's capsule";
    EXPECT_FLOAT_EQ(myriad.GetGroundY({20.0f, 0.0f, 0.0f}), 0.0f) << "no ground at all";
    Object& enemy = AddEnemy({0.0f, 0.0f, 0.0f}).Owner();
    enemy.SetPosition({1.0f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(myriad.GetGroundY({1.0f, 0.0f, 1.0f}), 0.5f) << "nor an enemy's";
}

TEST_F(SwordSkills, BladeFervorAddsItsBonusOnceAndTakesBackExactlyThat) {
    auto& fervor = Get<BladeFervor>();
    // A bonus from elsewhere is there first. The buff makes it 0.1 + 0.05 = 0.15 and on ending
    // must take back its own 0.05 only, not reset the value to 0.
    hero->stats.AddTempCritChance(0.1f);
    EXPECT_FLOAT_EQ(fervor.Execute(), 10.0f);
    EXPECT_FALSE(hero->IsUsingSkill()) << "instant: no cast";
    EXPECT_NEAR(hero->stats.TempCritChance(), 0.15f, 1e-6f);
    EXPECT_EQ(EffectsOnHero("blade_fervor_aura"), 1);
    EXPECT_FLOAT_EQ(fervor.Execute(), 10.0f) << "a second press starts the cooldown again";
    EXPECT_NEAR(hero->stats.TempCritChance(), 0.15f, 1e-6f) << "but neither stacks nor refreshes";
    // The buff lasts about 5 s, while the cooldown returned above is 10.
    Play(5.1);
    EXPECT_NEAR(hero->stats.TempCritChance(), 0.1f, 1e-6f);
    EXPECT_FALSE(fervor.BuffActive());
    Step();
    EXPECT_EQ(EffectsOnHero("blade_fervor_aura"), 0);

    // Animated, a second VFX event replaces the running buff.
    hero->stats.AddTempCritChance(-0.1f);
    fervor.instantCast = false;
    fervor.Execute();
    EXPECT_TRUE(hero->IsUsingSkill());
    fervor.ApplyBuff();
    fervor.ApplyBuff();
    // Two events give 0.05 and not 0.10, because the running buff is taken back before the new one
    // is added.
    EXPECT_NEAR(hero->stats.TempCritChance(), 0.05f, 1e-6f);
    fervor.EndSkill();
    EXPECT_FALSE(hero->IsUsingSkill());
    fervor.critChanceBonus = -0.3f;
    fervor.ApplyBuff();
    // The running 0.05 is taken back here as well, and the negative value counts as 0 instead of
    // lowering the chance.
    EXPECT_FLOAT_EQ(hero->stats.TempCritChance(), 0.0f) << "a negative bonus adds nothing";
}

TEST_F(SwordSkills, BladeTempestCutsOnceASecondForSixSecondsWhileTheHeroFightsOn) {
    Dummy& enemy = AddEnemy({0.0f, 0.0f, 2.0f});
    Dummy& far = AddEnemy({0.0f, 0.0f, 6.0f});
    auto& tempest = Get<BladeTempest>();
    EXPECT_FLOAT_EQ(tempest.Execute(), 25.0f);
    Play(1.1);
    ASSERT_TRUE(tempest.StormActive()) << "raised by the clip";
    EXPECT_FALSE(hero->IsUsingSkill()) << "the cast ends, the storm goes on";
    EXPECT_FLOAT_EQ(tempest.Execute(), 0.0f) << "no second storm while one runs";
    EXPECT_FALSE(tempest.IsReady());
    EXPECT_EQ(EffectsOnHero("blade_tempest_storm"), 1);
    Play(5.8);
    // Six ticks at about 100 each make the 600 that is checked at the end. The enemy at 6 ahead is
    // out of reach of the storm.
    EXPECT_EQ(enemy.blows.size(), 6u);
    EXPECT_EQ(rage->CurrentRage(), 6) << "rage with every tick that cut";
    for (const Dummy::Blow& blow : enemy.blows) EXPECT_NEAR(blow.damage, 100.0f, 5.1f);
    EXPECT_TRUE(far.blows.empty());
    EXPECT_FALSE(tempest.StormActive());
    // The skill is ready as soon as no cast and no storm is running, though its 25 s are far from
    // over: that countdown is not its own.
    EXPECT_TRUE(tempest.IsReady());
    EXPECT_EQ(EffectsOnHero("blade_tempest_storm"), 0);
    EXPECT_NEAR(Total(enemy), 600.0f, 30.1f);
}

/// What the buff and the storm leave when the sword is put away or the hero falls mid-way.
struct SwordSkillsCut : SwordSkills, testing::WithParamInterface<bool> {
    void SetUp() override {
        SwordSkills::SetUp();
        // Both the gear and the manager are in place before the frames are played, so the sword's
        // skills are bound when the test starts.
        gear = &AddGear();
        Root().Add<WeaponSkillManager>();
        Step(4);
    }
    // The test parameter picks the way: true kills the hero with true damage, false puts a staff
    // in its hand. The assertions here end only this helper, not the test that calls it.
    void CutShort() {
        if (GetParam()) {
            hero->ReceiveDamage({.attack = 1e6f, .trueDamage = true});
            ASSERT_TRUE(hero->IsDead());
        } else {
            Wield(*gear, WeaponType::Staff);
            // No Refresh is called, so wielding the staff must by itself lead to the sword's
            // skills being disabled.
            ASSERT_FALSE(Get<BladeTempest>().IsEnabled());
        }
    }

    EquipmentManager* gear = nullptr;
};

TEST_P(SwordSkillsCut, LeaveNoBuffAndNoStormBehind) {
    Dummy& enemy = AddEnemy({0.0f, 0.0f, 2.0f});
    auto& fervor = Get<BladeFervor>();
    auto& tempest = Get<BladeTempest>();
    fervor.Execute();
    tempest.Execute();
    // After 1.5 s the clip has raised the storm and the buff of 5 s still runs, so both can be cut
    // short in mid-course.
    Play(1.5);
    ASSERT_TRUE(fervor.BuffActive());
    ASSERT_TRUE(tempest.StormActive());
    // The storm has already cut by now, so what matters is that the count no longer grows.
    const size_t cutsBefore = enemy.blows.size();
    CutShort();
    EXPECT_FALSE(fervor.BuffActive());
    EXPECT_FLOAT_EQ(hero->stats.TempCritChance(), 0.0f);
    EXPECT_FALSE(tempest.StormActive());
    EXPECT_FALSE(tempest.IsCasting());
    Play(3.0);
    EXPECT_EQ(enemy.blows.size(), cutsBefore) << "the storm cuts no more";
    EXPECT_EQ(EffectsOnHero("blade_fervor_aura"), 0);
    EXPECT_EQ(EffectsOnHero("blade_tempest_storm"), 0);
}

// Bool() yields false and true, so the test runs once with the change of weapon and once with the
// death.
INSTANTIATE_TEST_SUITE_P(DeathOrAnotherWeapon, SwordSkillsCut, testing::Bool());

} // namespace
} // namespace ostras::test
