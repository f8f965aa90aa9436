#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/modes/pantheon/gods/HermesKiteMechanic.h"
#include "game/modes/pantheon/gods/SkadiDashMechanic.h"
#include "game/stage/DungeonBossAI.h"
#include "scenes/Game.h"
#include "scenes/actors/BattleArena.h"
#include "tests/game/stage/EnemyFixture.h"

namespace ostras {
namespace {

/// The shipped content, so that Hermes and Skadi are their real bodies with the mechanics their content gives them,
/// on the walled arena every pantheon fight stands on (or, where the ground must move, on ground of the test's own).
class GodNavigationTest : public EnemyFixture {
protected:
    static constexpr float ARENA_RADIUS = 14.0f;

    void SetUp() override {
        ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
        EnemyFixture::SetUp();
    }

    static BattleArena Arena() { return BuildBattleArena(ArenaLook{}, ARENA_RADIUS); }
    /// How far north of the middle the arena's mesh ends: an agent's width and a little inside the wall.
    static float NorthEdge() { return NavMesh::Raycast(ZERO, {0.0f, 0.0f, ARENA_RADIUS * 2.0f}).point.z; }
    /// A spot on the line from the middle to the north wall, `metres` short of the mesh's edge.
    static Vec3 ShortOfTheNorthEdge(float metres) { return {0.0f, 0.0f, NorthEdge() - metres}; }

    /// A god's body by its content name at `at`, facing +Z, alive.
    static DungeonBossAI& God(const char* body, Vec3 at) {
        auto* god = dynamic_cast<DungeonBossAI*>(DungeonEnemyBase::Create(body, at, NO_ROTATION, nullptr));
        EXPECT_NE(god, nullptr) << body;
        god->SetIsBoss(true);
        god->Init(100000.0f, 50.0f, 0.0f, 0.0f);
        return *god;
    }

    void PutHeroAt(Vec3 at) { hero->Owner().SetPosition(at); }
    float FromHero(const DungeonBossAI& god) const {
        return Distance(Flat(god.Owner().Position()), Flat(hero->Owner().Position()));
    }
    /// How squarely the god faces the hero: 1 straight at it.
    float Facing(const DungeonBossAI& god) const {
        return Dot(Flat(god.Owner().Forward()), Normalized(Flat(hero->Owner().Position() - god.Owner().Position())));
    }
};

TEST_F(GodNavigationTest, HermesStandsFacingTheHeroRunsOnceItComesWithinSixAndStandsAgainAtTen) {
    Arena();
    DungeonBossAI& hermes = God("god_hermes", ZERO);
    const HermesKiteMechanic* kite = hermes.Owner().Get<HermesKiteMechanic>();
    ASSERT_NE(kite, nullptr) << "the body's content adds the mechanic";
    PutHeroAt({6.5f, 0.0f, -6.5f});
    Play(1.5);
    EXPECT_FALSE(kite->IsRetreating());
    EXPECT_LT(Length(Flat(hermes.Owner().Position())), 0.05f) << "at 9.2 m he holds his ground";
    EXPECT_GT(Facing(hermes), 0.95f);
    EXPECT_FLOAT_EQ(hermes.anim->GetFloat("Speed"), 0.0f);

    PutHeroAt({3.0f, 0.0f, -3.0f});
    Play(0.1);
    EXPECT_TRUE(kite->IsRetreating());
    EXPECT_FLOAT_EQ(hermes.anim->GetFloat("Speed"), 1.0f);
    double ran = 0.0;
    while (kite->IsRetreating() && ran < 5.0) {
        Play(0.1);
        ran += 0.1;
    }
    EXPECT_FALSE(kite->IsRetreating());
    EXPECT_GE(FromHero(hermes), 10.0f);
    EXPECT_LT(FromHero(hermes), 10.6f) << "he stops as soon as the hero is far enough";
    const Vec3 stood = hermes.Owner().Position();
    Play(1.0);
    EXPECT_LT(Distance(hermes.Owner().Position(), stood), 0.05f);
    EXPECT_GT(Facing(hermes), 0.9f) << "he turns back to the hero";
    EXPECT_FLOAT_EQ(HeroLost(), 0.0f) << "with a usable agent he neither swings nor casts";
}

/// Without a usable agent, or with his mechanic switched off, nothing takes his frames and he fights.
TEST_F(GodNavigationTest, HermesWithoutAUsableAgentOrWithHisMechanicOffFightsLikeAnyBoss) {
    Arena();
    for (const bool agentOff : {true, false}) {
        SCOPED_TRACE(agentOff ? "agent off" : "mechanic off");
        hero->stats.currentHP = HERO_HP;
        DungeonBossAI& hermes = God("god_hermes", ZERO);
        HermesKiteMechanic& kite = *hermes.Owner().Get<HermesKiteMechanic>();
        if (agentOff)
            hermes.agent->SetEnabled(false);
        else
            kite.SetEnabled(false);
        PutHeroAt({0.0f, 0.0f, 2.0f});
        Play(6.0);
        EXPECT_FALSE(kite.IsRetreating());
        EXPECT_GT(HeroLost(), 0.0f);
        Destroy(hermes.Owner(), 0.0);
        Play(0.05);
    }
}

/// 3.8 m short of the north wall's edge the 4 m probe straight away is blocked, and a turn of 30° reaches only
/// 3.46 m north and is open. A pillar east of him blocks the +30° turn as well.
TEST_F(GodNavigationTest, HermesAgainstAWallTriesThirtyDegreesEachWayInTurn) {
    const BattleArena arena = Arena();
    const Vec3 start = ShortOfTheNorthEdge(3.8f);
    struct Case {
        bool pillarEast;
        int fanIndex;
        float sideways;
    };
    for (auto [pillarEast, fanIndex, sideways] : {Case{false, 0, 1.0f}, {true, 1, -1.0f}}) {
        SCOPED_TRACE(pillarEast ? "pillar east" : "open");
        if (pillarEast) {
            arena.navMesh->AddObstacle(start + Vec3{2.25f, 1.0f, 2.25f}, {1.5f, 2.0f, 3.5f});
            ASSERT_TRUE(arena.navMesh->Build());
        }
        DungeonBossAI& hermes = God("god_hermes", start);
        HermesKiteMechanic* kite = hermes.Owner().Get<HermesKiteMechanic>();
        PutHeroAt(start - Vec3{0.0f, 0.0f, 3.0f});
        Play(1.0 / 60.0);
        EXPECT_TRUE(kite->IsRetreating());
        EXPECT_EQ(kite->FanIndex(), fanIndex);
        // The found way is kept for 0.6 s: he runs on along it, though nearer the edge it no longer leads clear.
        Play(0.3);
        EXPECT_GT(hermes.Owner().Position().x * sideways, 0.5f);
        EXPECT_GT(hermes.Owner().Position().z, start.z + 0.5f) << "still away from the hero";
        Destroy(hermes.Owner(), 0.0);
        Play(0.05);
    }
}

TEST_F(GodNavigationTest, HermesStuckForAWholeCheckStartsTheNextSearchOneTurnFurther) {
    Arena();
    const Vec3 start = ShortOfTheNorthEdge(3.8f);
    DungeonBossAI& hermes = God("god_hermes", start);
    HermesKiteMechanic* kite = hermes.Owner().Get<HermesKiteMechanic>();
    kite->settings.retreatSpeedMultiplier = 0.0f; // he runs on the spot
    PutHeroAt(start - Vec3{0.0f, 0.0f, 3.0f});
    Play(0.45);
    EXPECT_EQ(kite->FanIndex(), 0) << "+30° found, and kept";
    Play(0.1);
    EXPECT_EQ(kite->FanIndex(), 1) << "after 0.5 s in place, the search starts at −30°";
}

TEST_F(GodNavigationTest, HermesWithNoGapBetweenEngageAndStopLogsAndStopsFourMetresOut) {
    struct Case {
        float engage, stop, used;
        int errors;
    };
    for (auto [engage, stop, used, errors] :
         {Case{6.0f, 10.0f, 10.0f, 0}, {8.0f, 8.0f, 12.0f, 1}, {9.0f, 5.0f, 13.0f, 1}}) {
        SCOPED_TRACE(stop);
        log::Recording log;
        Object& body = Object::Create("Hermes");
        body.SetActive(false);
        auto& kite = body.Add<HermesKiteMechanic>();
        kite.settings.engageDistance = engage;
        kite.settings.stopDistance = stop;
        body.SetActive(true);
        EXPECT_FLOAT_EQ(kite.settings.stopDistance, used);
        EXPECT_EQ(log.Count(log::Level::Error), errors);
        EXPECT_EQ(log.Count(fmt::format("[Hermes] stopDistance ({}) must be greater than engageDistance ({}) — with "
                                        "no gap between them he will stutter on the spot. Falling back to engage + 4.",
                                        stop, engage)),
                  errors);
    }
}

TEST_F(GodNavigationTest, SkadiDashesAwayWhenTheHeroComesWithinFourAndThenCoolsDown) {
    Arena();
    DungeonBossAI& skadi = God("god_skadi", ZERO);
    const SkadiDashMechanic* dash = skadi.Owner().Get<SkadiDashMechanic>();
    ASSERT_NE(dash, nullptr);
    PutHeroAt({0.0f, 0.0f, -6.0f});
    Play(0.5);
    EXPECT_FALSE(dash->IsDashing()) << "6 m is out of her trigger";

    PutHeroAt({0.0f, 0.0f, -3.5f});
    const float before = FromHero(skadi);
    Play(1.0 / 60.0);
    EXPECT_TRUE(dash->IsDashing());
    EXPECT_TRUE(skadi.MovementClaimed());
    EXPECT_TRUE(skadi.anim->CurrentStateInfo().name == "Dash" || skadi.anim->NextStateInfo().name == "Dash");
    Play(0.3);
    EXPECT_FALSE(dash->IsDashing());
    EXPECT_GE(FromHero(skadi) - before, 2.0f);
    EXPECT_LE(Length(Flat(skadi.Owner().Position())), 5.05f) << "no farther than one dash";
    EXPECT_TRUE(skadi.agent->IsOnNavMesh());
    EXPECT_NEAR(dash->CooldownLeft(), 7.0f - 0.3f, 0.05f);

    // Caught again at once: the cool-down holds her, and she fights from where she stands.
    const Vec3 landed = skadi.Owner().Position();
    PutHeroAt(landed + Vec3{0.0f, 0.0f, -3.0f});
    Play(2.0);
    EXPECT_FALSE(dash->IsDashing());
    EXPECT_LT(Distance(skadi.Owner().Position(), landed), 0.3f);
    EXPECT_GT(HeroLost(), 0.0f) << "her shots still fly";
}

TEST_F(GodNavigationTest, SkadiFindsADashOnlyWhereItGainsEnoughAndOtherwiseFightsAsAnyBoss) {
    Arena();
    DungeonBossAI& skadi = God("god_skadi", ZERO);
    SkadiDashMechanic* dash = skadi.Owner().Get<SkadiDashMechanic>();
    const Vec3 heroAt{0.0f, 0.0f, -3.0f};
    const std::optional<Vec3> target = dash->FindDashTarget(heroAt);
    ASSERT_TRUE(target);
    EXPECT_NEAR(Distance(Flat(*target), heroAt), 8.0f, 0.05f) << "straight away, the full 5 m";
    EXPECT_NEAR(target->y, skadi.Owner().Position().y, 1e-4f);

    dash->settings.minUsefulGain = 100.0f;
    EXPECT_FALSE(dash->FindDashTarget(heroAt));
    PutHeroAt(heroAt);
    Play(3.0);
    EXPECT_FALSE(dash->IsDashing());
    EXPECT_LT(Length(Flat(skadi.Owner().Position())), 0.1f);
    EXPECT_GT(HeroLost(), 0.0f) << "she shoots as any boss";
}

/// Backed against the north wall with the hero 3 m south: straight away gains almost nothing and the diagonals are
/// cut short, so she dashes along the wall, to the east first.
TEST_F(GodNavigationTest, SkadiAgainstAWallDashesAlongIt) {
    Arena();
    const Vec3 start = ShortOfTheNorthEdge(0.8f);
    const Vec3 heroAt = start - Vec3{0.0f, 0.0f, 3.0f};
    DungeonBossAI& skadi = God("god_skadi", start);
    Play(1.0 / 60.0);
    const std::optional<Vec3> along = skadi.Owner().Get<SkadiDashMechanic>()->FindDashTarget(heroAt);
    ASSERT_TRUE(along);
    EXPECT_GT(along->x, 4.0f) << "east, along the wall";
    EXPECT_LT(along->z, NorthEdge()) << "short of the edge";
    EXPECT_GE(Distance(Flat(*along), heroAt) - Distance(Flat(skadi.Owner().Position()), heroAt), 2.0f);
}

/// The ground slides south under her in mid-dash, leaving her `offEdge` metres beyond its northern edge (its mesh
/// edge, eroded by an agent's width, stands about 14.5 m from the middle).
TEST_F(GodNavigationTest, ADashThatEndsOffTheMeshIsBroughtBackWhenTheGroundIsNear) {
    struct Case {
        float offEdge;
        bool recovered;
    };
    for (auto [offEdge, recovered] : {Case{1.2f, true}, {4.0f, false}}) {
        SCOPED_TRACE(offEdge);
        auto& ground = Object::Create("Ground").Add<NavMeshSurface>();
        ground.AddWalkable({0.0f, -0.05f, 0.0f}, {30.0f, 0.1f, 30.0f});
        ASSERT_TRUE(ground.Build());
        DungeonBossAI& skadi = God("god_skadi", ZERO);
        SkadiDashMechanic* dash = skadi.Owner().Get<SkadiDashMechanic>();
        PutHeroAt({0.0f, 0.0f, -3.5f});
        log::Recording log;
        Play(1.0 / 60.0);
        ASSERT_TRUE(dash->IsDashing());
        ground.Owner().SetPosition({0.0f, 0.0f, skadi.Owner().Position().z - offEdge - 14.5f});
        Play(0.4);
        EXPECT_FALSE(dash->IsDashing());
        EXPECT_EQ(skadi.agent->IsOnNavMesh(), recovered);
        EXPECT_EQ(log.Count("[Skadi] Dash ended off the NavMesh at"), 1);
        EXPECT_EQ(log.Count(" — recovering to ("), recovered ? 1 : 0);
        EXPECT_EQ(log.Count(" with no mesh within 2m — cannot recover. Check the bake here."), recovered ? 0 : 1);
        Destroy(skadi.Owner(), 0.0);
        Destroy(ground.Owner(), 0.0);
        Play(0.05);
    }
}

} // namespace
} // namespace ostras
