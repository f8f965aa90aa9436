/*
 * Checks the two boss specials built on vanishing: the step behind the hero and the ring of mirror
 * clones. A cast waits for a cue from the animation clip, hides the boss, then brings it back in a
 * new place with a follow-up attack or with clones. The tests send that cue by hand, or leave it
 * out to see the wait run down, and then compare positions, shares of the boss's strength and the
 * hero's lost health. The boss stands still and the hero is put in place before the cast, so
 * positions can be worked out exactly.
 */
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/render/GroundWarning.h"
#include "engine/scene/World.h"
#include "game/stage/DungeonEnemyLibrary.h"
#include "game/stage/specials/MirrorImageClone.h"
#include "tests/game/stage/SpecialFixture.h"

namespace ostras {
namespace {

/// A dungeon boss of 10000 HP and 500 attack at the origin, that stands and never swings, so that only the
/// specials hurt the hero; and a decoy body "clone" that stands too.
class VanishSpecialsTest : public SpecialFixture {
protected:
    // Round numbers make the clones' shares easy to follow: 15 % of the HP is 1500 and 40 % of the
    // attack is 200.
    static constexpr float BOSS_HP = 10000.0f;
    static constexpr float BOSS_ATTACK = 500.0f;

    void SetUp() override {
        SpecialFixture::SetUp();
        DungeonEnemyPrefab clone;
        clone.enemyName = "Clone";
        clone.figure = "goblin";
        // The clones must stay where they appear, since their places on the ring and their
        // distance to the hero are measured afterwards.
        clone.isStationary = true;
        DungeonEnemyLibrary library;
        library.bodies.emplace("clone", std::make_shared<const DungeonEnemyPrefab>(clone));
        DungeonEnemyLibrary::Use(std::move(library));
        PutHero({0.0f, 0.0f, 20.0f});
    }

    BossSpecialAttackSystem& Boss(std::vector<BossSpecialAttackConfig> records) {
        BossSpecialAttackSystem& system = DungeonBoss(std::move(records), BOSS_ATTACK, BOSS_HP);
        // Set on the finished body, because the boss does not come from the library above. It
        // keeps the boss from walking off between its return and the position checks.
        dungeonBoss->isStationary = true;
        return system;
    }

    static BossSpecialAttackConfig Trickster(SpecialAttackType followUp = SpecialAttackType::Slash) {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::TricksterStep);
        // The trigger's name also appears in the warning about a missing cue, which one test
        // matches word for word.
        cfg.animTrigger = "Vanish";
        cfg.tricksterFollowUp = followUp;
        return cfg;
    }

    static BossSpecialAttackConfig Mirror(int clones = 3) {
        BossSpecialAttackConfig cfg = Record(SpecialAttackType::MirrorImage);
        cfg.clonePrefab = "clone";
        cfg.cloneCount = clones;
        return cfg;
    }

    /// Casts the first record of that kind, cues its vanish at once and plays it out.
    void CastCued(SpecialAttackType type) {
        ASSERT_TRUE(specials->ForceCast(type));
        Engine::Step(FRAME);
        dungeonBoss->Owner().SendMessage("OnVanishHit");
        ASSERT_TRUE(CastEnds(3.0));
    }

    std::vector<DungeonEnemyBase*> CloneBodies() {
        std::vector<DungeonEnemyBase*> bodies;
        for (const Ref<Object>& clone : Inside().Clones())
            if (clone)
                if (DungeonEnemyBase* body = clone->Get<DungeonEnemyBase>()) bodies.push_back(body);
        return bodies;
    }

    // Counts in the whole world and not in the boss's list, leaving out doomed objects, so clones
    // that the boss has lost track of would still show.
    static int LiveClones() {
        int live = 0;
        for (const MirrorImageClone* clone : World::FindAll<MirrorImageClone>())
            live += clone->Owner().IsDoomed() ? 0 : 1;
        return live;
    }

    // Measured flat on the ground, so a difference in height does not count.
    float FromHero(Vec3 at) const { return Length(Flat(at - hero->Owner().Position())); }
};

TEST_F(VanishSpecialsTest, OnAMainMapBossNeitherTrickVanishes) {
    for (SpecialAttackType type : {SpecialAttackType::TricksterStep, SpecialAttackType::MirrorImage}) {
        // One record serves both types: the mirror's fields stay filled in while the type is
        // switched, so a missing clone name cannot be why nothing happens.
        BossSpecialAttackConfig cfg = Mirror();
        cfg.type = type;
        StageBoss({cfg});
        ASSERT_TRUE(specials->ForceCast(type));
        EXPECT_TRUE(CastEnds(FRAME)) << SpecialAttackTypeName(type);
        EXPECT_EQ(Inside().PendingVanish(), BossSpecialAttackSystem::NONE);
        EXPECT_TRUE(Inside().Clones().empty());
        EXPECT_FLOAT_EQ(Length(stageBoss->Owner().Position()), 0.0f);
    }
}

TEST_F(VanishSpecialsTest, AMissingCueIsWaitedForATenthOfASecondAtLeastAndTheBossVanishesAnyway) {
    BossSpecialAttackConfig cfg = Trickster();
    // A timeout of 0 is raised to 0.1 s. The vanish is therefore still pending at 0.05 s and done
    // at 0.15 s.
    cfg.vanishWindupTimeout = 0.0f;
    Boss({cfg});
    log::Recording log;
    ASSERT_TRUE(specials->ForceCast(SpecialAttackType::TricksterStep));
    Play(0.05);
    // The pending vanish is the index of the attack record, so 0 means the first record and not
    // that nothing is pending; NONE stands for that.
    EXPECT_EQ(Inside().PendingVanish(), 0);
    EXPECT_FALSE(dungeonBoss->IsVanished());
    Play(0.1);
    EXPECT_EQ(Inside().PendingVanish(), BossSpecialAttackSystem::NONE);
    EXPECT_TRUE(dungeonBoss->IsVanished());
    // The message gives the configured time, 0 s, and not the 0.1 s that was really waited.
    EXPECT_TRUE(log.Contains("OnVanishHit did not fire within 0s on the 'Vanish' clip."));
}

TEST_F(VanishSpecialsTest, EitherClipEventCuesTheVanish) {
    for (const char* event : {"OnVanishHit", "OnSpecialHitEvent"}) {
        Boss({Trickster()});
        log::Recording log;
        ASSERT_TRUE(specials->ForceCast(SpecialAttackType::TricksterStep));
        Play(2 * FRAME);
        // Two frames without a cue must not hide the boss, otherwise the check after the event
        // would prove nothing.
        EXPECT_FALSE(dungeonBoss->IsVanished()) << event;
        dungeonBoss->Owner().SendMessage(event);
        Play(2 * FRAME);
        EXPECT_TRUE(dungeonBoss->IsVanished()) << event;
        EXPECT_FALSE(log.Contains("did not fire")) << event;
    }
}

TEST_F(VanishSpecialsTest, TheTricksterComesBackBehindTheHeroFacingItAndCastsItsFollowUp) {
    BossSpecialAttackConfig followUp = Record(SpecialAttackType::Slash);
    // Kept out of the boss's own rotation, so a cooldown that starts on this record can only come
    // from the follow-up.
    followUp.manualOnly = true;
    Boss({Trickster(), followUp});
    PutHero({4.0f, 0.0f, 10.0f});
    // The quarter turn makes the hero face along +x. Behind it is then -x, and 2 m back from x = 4
    // gives the expected (2, 10), with the boss looking along +x at the hero.
    hero->Owner().SetRotation(AngleAxis(90.0f, UP));
    CastCued(SpecialAttackType::TricksterStep);

    const Object& boss = dungeonBoss->Owner();
    EXPECT_FALSE(dungeonBoss->IsVanished());
    EXPECT_NEAR(boss.Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(boss.Position().z, 10.0f, 1e-3f);
    EXPECT_NEAR(boss.Forward().x, 1.0f, 1e-3f);
    // Still 0 as the step ends and above 0 three frames later: the started cooldown is the sign
    // that the slash was cast.
    EXPECT_FLOAT_EQ(specials->specialAttacks[1].cooldownTimer, 0.0f);
    // The follow-up waits for the step's cast to end, then is forced outside the rotation.
    Play(3 * FRAME);
    EXPECT_GT(specials->specialAttacks[1].cooldownTimer, 0.0f);
}

TEST_F(VanishSpecialsTest, AFollowUpThatCannotBeCastIsReported) {
    struct Case {
        SpecialAttackType followUp;
        const char* says;
    };
    // The first follow-up has no record on this boss, and the second names the step itself, which
    // would otherwise repeat without end.
    for (auto [followUp, says] : {Case{SpecialAttackType::AOE, "ForceCast(AOE) found no active config"},
                                  {SpecialAttackType::TricksterStep, "cannot follow up with itself"}}) {
        Boss({Trickster(followUp)});
        log::Recording log;
        CastCued(SpecialAttackType::TricksterStep);
        // Read after the step has ended. A second cast would wind the timer up again, so a lower
        // value half a second later rules one out.
        const float cooldown = specials->specialAttacks[0].cooldownTimer;
        Play(0.5);
        EXPECT_TRUE(log.Contains(says)) << says;
        EXPECT_FALSE(specials->IsCasting()) << says;
        // Nothing was cast again: the step's own cooldown has only run down.
        EXPECT_LT(specials->specialAttacks[0].cooldownTimer, cooldown) << says;
    }
}

TEST_F(VanishSpecialsTest, TheMirrorImagePutsTheBossAndItsClonesOnACircleAroundTheHero) {
    Boss({Mirror(3)});
    CastCued(SpecialAttackType::MirrorImage);

    std::vector<DungeonEnemyBase*> clones = CloneBodies();
    ASSERT_EQ(clones.size(), 3u);
    // The boss takes one place on the circle like any clone, so three clones make four places and
    // a spacing of 360 / 4 = 90 degrees.
    std::vector<Vec3> places{dungeonBoss->Owner().Position()};
    for (const DungeonEnemyBase* clone : clones) {
        places.push_back(clone->Owner().Position());
        EXPECT_FLOAT_EQ(clone->maxHP, 0.15f * BOSS_HP);
        EXPECT_FLOAT_EQ(clone->attack, 0.4f * BOSS_ATTACK);
        EXPECT_FALSE(clone->IsBoss());
        const MirrorImageClone* decoy = clone->Owner().Get<MirrorImageClone>();
        ASSERT_NE(decoy, nullptr);
        EXPECT_FLOAT_EQ(decoy->Radius(), 4.0f);
        // The burst's reach is marked on the ground around the clone, at its true size.
        const GroundWarning* mark = clone->Owner().GetInChildren<GroundWarning>();
        ASSERT_NE(mark, nullptr);
        EXPECT_FLOAT_EQ(mark->radius, 4.0f);
    }
    // Four places a quarter turn apart, 6 m from the hero.
    std::vector<float> angles;
    const Vec3 centre = hero->Owner().Position();
    for (Vec3 place : places) {
        EXPECT_NEAR(FromHero(place), 6.0f, 1e-3f);
        angles.push_back(std::atan2(place.z - centre.z, place.x - centre.x) * RAD_TO_DEG);
    }
    // Sorted because the places may come in any order and the circle may start at any angle. Three
    // gaps of 90 degrees leave 90 for the fourth, which crosses the jump from 180 to -180 and is
    // not compared.
    std::ranges::sort(angles);
    for (size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 90.0f, 1e-2f);
    // The boss faces the hero.
    const Vec3 toHero = Normalized(Flat(centre - dungeonBoss->Owner().Position()));
    EXPECT_NEAR(Dot(dungeonBoss->Owner().Forward(), toHero), 1.0f, 1e-3f);
}

TEST_F(VanishSpecialsTest, WithoutClonesTheBossComesBackAlone) {
    struct Case {
        int clones;
        const char* prefab;
        bool warned;
    };
    // A count of 0 or below is a valid wish for no clones and gives no warning; asking for three
    // without naming a body does. In all three cases the boss still moves to the circle, 6 m from
    // the hero.
    for (auto [clones, prefab, warned] : {Case{0, "clone", false}, {-2, "clone", false}, {3, "", true}}) {
        BossSpecialAttackConfig cfg = Mirror(clones);
        cfg.clonePrefab = prefab;
        Boss({cfg});
        log::Recording log;
        CastCued(SpecialAttackType::MirrorImage);
        EXPECT_TRUE(Inside().Clones().empty()) << clones;
        EXPECT_FALSE(dungeonBoss->IsVanished()) << clones;
        EXPECT_NEAR(FromHero(dungeonBoss->Owner().Position()), 6.0f, 1e-3f) << clones;
        EXPECT_EQ(log.Contains("MirrorImage has no Clone Prefab. The boss will vanish and come back alone."), warned);
    }
}

TEST_F(VanishSpecialsTest, AClonesBurstReachesTheHeroOnlyWithinItsRadius) {
    ASSERT_TRUE(Effects::Load(Content::Root()));
    struct Case {
        float radius, distance, lost, drawn;
    };
    // 3 % of the boss's HP: the clone's 15 % times its burst's 20 %. The burst's ring is 4 m at scale 1.
    for (auto [radius, distance, lost, drawn] : {Case{4.0f, 5.0f, 0.0f, 1.0f},
                                                 {4.0f, 3.0f, 300.0f, 1.0f},
                                                 {8.0f, 5.0f, 300.0f, 2.0f},
                                                 {0.0f, 30.0f, 300.0f, 1.0f}}) {
        BossSpecialAttackConfig cfg = Mirror(1);
        cfg.cloneDeathRadius = radius;
        cfg.cloneDeathVFX = "boss_clone_death";
        Boss({cfg});
        CastCued(SpecialAttackType::MirrorImage);
        ASSERT_EQ(CloneBodies().size(), 1u);
        DungeonEnemyBase& clone = *CloneBodies()[0];
        // Health is filled up again so that the loss measured below is this burst's alone and not
        // the sum of the earlier cases.
        hero->stats.currentHP = HERO_HP;
        // The hero is moved after the cast, because the clone's place is known only then.
        PutHero(clone.Owner().Position() + Vec3{distance, 0.0f, 0.0f});
        clone.TakeDamage(1e9f, false, true);
        // Within the hero's own ±5 % roll.
        EXPECT_NEAR(HeroLost(), lost, 0.05f * lost + 0.01f) << radius << " at " << distance;
        EXPECT_TRUE(clone.Owner().Get<MirrorImageClone>()->HasExploded());
        const std::vector<Object*> bursts = Shown("boss_clone_death");
        ASSERT_EQ(bursts.size(), 1u) << radius;
        EXPECT_FLOAT_EQ(bursts[0]->localScale.x, drawn) << radius;
        // Lets the burst's effect run out, so the next case finds exactly one under that name.
        Play(MirrorImageClone::EXPLOSION_VFX_SECONDS + FRAME);
    }
}

TEST_F(VanishSpecialsTest, RemovedClonesDoNotBurst) {
    BossSpecialAttackConfig cfg = Mirror(3);
    // With radius 0 a burst reaches the hero at any distance, so an unhurt hero proves that no
    // removed clone went off.
    cfg.cloneDeathRadius = 0.0f;
    Boss({cfg});
    CastCued(SpecialAttackType::MirrorImage);
    // A copy of the references, because the boss's list is filled anew by the second cast. These
    // turn false once their objects are gone.
    const std::vector<Ref<Object>> first = Inside().Clones();
    ASSERT_EQ(first.size(), 3u);

    // A second image clears the first one's clones before it places its own.
    CastCued(SpecialAttackType::MirrorImage);
    EXPECT_EQ(Inside().Clones().size(), 3u);
    for (const Ref<Object>& clone : first) EXPECT_FALSE(clone);
    EXPECT_EQ(LiveClones(), 3);
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f);

    // The boss's death takes the rest with it.
    dungeonBoss->TakeDamage(1e9f, false, true);
    ASSERT_TRUE(dungeonBoss->IsDead());
    // Checked before a frame is played: the clones must be doomed by the death itself. The check
    // after 1 s repeats it once the boss's object has gone too.
    EXPECT_EQ(LiveClones(), 0);
    Play(1.0);
    EXPECT_FALSE(specials);
    EXPECT_EQ(LiveClones(), 0);
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f);
}

} // namespace
} // namespace ostras
