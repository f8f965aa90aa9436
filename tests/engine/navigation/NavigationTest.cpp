/*
 * Builds a navigation mesh over a simple strip of ground with a wall, puts agents on it and checks
 * how they walk, along with direct queries for the nearest point and for rays. The fixture makes a
 * new map for each test; agents find the mesh by themselves, and Run steps the engine so that they
 * move. Turning destinations, warps and switches into motion takes steps, while mesh queries and
 * Warp answer at once. Positions are expected slightly above the floor and half a metre, the
 * agent's radius, away from its edges.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

constexpr double FRAME = 1.0 / 60.0;
/// Agents stand on the sampled ground, one cell (0.1 m) above the floor's top at 0.
constexpr float RIDE = 0.1f;
/// How far a mesh edge may lie from where the floor's edge, less the agent's radius, would put it: two cells.
constexpr float EDGE = 0.4f;

// Compares axis by axis, so a failure names the coordinate that is off; the true distance may
// exceed the tolerance a little.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// A strip of ground 20 m wide and 100 m long, its top at 0, with a wall 6 m wide across it at z 10.
struct Navigation : testing::Test {
    void SetUp() override {
        map = &Object::Create("map");
        surface = &map->Add<NavMeshSurface>();
        // Centre and size: the box spans x -10 to 10 and z -50 to 50, with its top at y 0.
        surface->AddWalkable({0, -0.5f, 0}, {20, 1, 100});
        // Covers x -3 to 3 and z 9 to 11. With the agent's radius the mesh stays clear of x -3.5
        // to 3.5 and z 8.5 to 11.5.
        surface->AddObstacle({0, 1, 10}, {6, 2, 2});
        // The mesh is made from the boxes added so far, so this comes last.
        ASSERT_TRUE(surface->Build());
    }
    void TearDown() override { Engine::Shutdown(); }

    static NavAgent& Agent(const char* name, Vec3 at) {
        Object& object = Object::Create(name);
        // Placed before the agent is added, because adding it puts it on the mesh near where its
        // object stands.
        object.localPosition = at;
        return object.Add<NavAgent>();
    }
    static void Run(double seconds, const std::function<void()>& eachFrame = {}) {
        // Stopping half a frame early absorbs the error from adding up FRAME, so Run(0.5) is 30
        // steps and Run(FRAME) exactly one.
        for (double time = 0; time < seconds - FRAME * 0.5; time += FRAME) {
            Engine::Step(FRAME);
            if (eachFrame) eachFrame();
        }
    }
    static Vec3 At(const NavAgent& agent) { return agent.Owner().Position(); }

    Object* map = nullptr;
    NavMeshSurface* surface = nullptr;
};

TEST_F(Navigation, AnAgentFindsItsWayRoundAnObstacle) {
    auto& agent = Agent("walker", ZERO);
    ASSERT_TRUE(agent.IsOnNavMesh());
    ExpectNear(At(agent), {0, RIDE, 0}, 1.0e-3f, "snapped onto the mesh");
    ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
    Run(FRAME);
    // Round the corners at x 3.5, z 8.5 and 11.5, the way is 9.19 + 3 + 9.19 = 21.4 m against 20
    // straight, less the little walked in one frame.
    EXPECT_GT(agent.RemainingDistance(), 20.5f) << "the way round is longer than the straight line";

    bool throughTheWall = false;
    float fastest = 0.0f, worstFacing = 0.0f;
    Run(10.0, [&] {
        const Vec3 at = At(agent);
        // Tests the wall's own box without the agent's radius, so cutting a corner a little
        // closely is not counted, only standing inside it.
        throughTheWall = throughTheWall || (std::abs(at.x) < 3.0f && at.z > 9.0f && at.z < 11.0f);
        fastest = std::max(fastest, Length(agent.Velocity()));
        // Near standstill, as at the start while it is still turning, the direction of travel says
        // little, so only brisk walking is judged.
        if (Length(agent.Velocity()) > 3.0f)
            worstFacing = std::max(worstFacing, Angle(agent.Owner().Forward(), agent.Velocity()));
    });
    EXPECT_FALSE(throughTheWall);
    EXPECT_NEAR(fastest, agent.speed, 0.05f);
    EXPECT_LT(worstFacing, 45.0f) << "it turns toward where it walks";
    ExpectNear(At(agent), {0, RIDE, 20}, 0.1f, "arrived");
    EXPECT_LT(agent.RemainingDistance(), 0.1f);
}

TEST_F(Navigation, AChaserFollowsATargetThatWalksBehindTheWall) {
    auto& chaser = Agent("chaser", ZERO);
    chaser.speed = 5.0f;
    Vec3 target{-6, 0, 16};
    bool throughTheWall = false;
    float worstDestination = 0.0f;
    auto chase = [&] {
        ASSERT_TRUE(chaser.SetDestination(target));
        // The target walks at y 0 and the destination lies on the mesh, hence the added ride
        // height.
        worstDestination = std::max(worstDestination, Distance(*chaser.Destination(), target + Vec3(0, RIDE, 0)));
        const Vec3 at = At(chaser);
        throughTheWall = throughTheWall || (std::abs(at.x) < 3.0f && at.z > 9.0f && at.z < 11.0f);
    };
    Run(6.0, [&] {
        // At 2 m/s the 12 m from x -6 to 6 take the whole 6 s. The cap keeps rounding from
        // carrying the target past 6.
        target.x = std::min(target.x + 2.0f * static_cast<float>(FRAME), 6.0f);
        chase();
    });
    // The target now stands still and the chaser closes in. It still gets a new destination each
    // frame, which must not keep it from arriving.
    Run(3.0, chase);
    EXPECT_FALSE(throughTheWall);
    EXPECT_LT(worstDestination, 1.0e-3f) << "every frame it heads for where the target is now";
    EXPECT_LT(Distance(At(chaser), target + Vec3(0, RIDE, 0)), 0.1f);
}

TEST_F(Navigation, TheNearestPointOnTheMeshIsFoundOnlyWithinTheRadius) {
    struct Case {
        Vec3 point;
        float radius;
        std::optional<Vec3> nearest;
        float tolerance;
    };
    // Cases come in pairs around the radius. From (12, 0, 0) the mesh edge at x 9.5 is 2.5 m away,
    // so 3 finds it and 1 does not; from the middle of the wall it is 1.5 m, so 2 does and 1 does
    // not.
    const Case cases[] = {
        {{2, 0, 2}, 0.5f, Vec3(2, RIDE, 2), 1.0e-3f},
        {{2, 2, 2}, 3.0f, Vec3(2, RIDE, 2), 1.0e-3f},
        {{2, 5, 2}, 3.0f, std::nullopt, 0},
        {{12, 0, 0}, 3.0f, Vec3(9.5f, RIDE, 0), EDGE},
        {{12, 0, 0}, 1.0f, std::nullopt, 0},
        {{0, 0, 10}, 2.0f, Vec3(0, RIDE, 8.5f), EDGE}, // inside the wall: the foot of its near side
        {{0, 0, 10}, 1.0f, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::string what = fmt::format("({}, {}, {}) within {}", c.point.x, c.point.y, c.point.z, c.radius);
        const auto found = NavMesh::FindNearest(c.point, c.radius);
        ASSERT_EQ(found.has_value(), c.nearest.has_value()) << what;
        if (found) ExpectNear(*found, *c.nearest, c.tolerance, what);
        // With a single surface in the world, asking it directly has to agree with asking for the
        // whole world.
        EXPECT_EQ(surface->FindNearest(c.point, c.radius).has_value(), found.has_value()) << what;
    }
}

TEST_F(Navigation, ARayAlongTheMeshStopsWhereAnEdgeIsInTheWay) {
    struct Case {
        const char* what;
        Vec3 from, to;
        bool blocked;
        Vec3 point, normal;
    };
    // A clear ray ends at its target with a zero normal. One that starts off the mesh counts as
    // blocked on the spot, with its own start as the point and no edge to give a normal.
    const Case cases[] = {
        {"into the wall", ZERO, {0, 0, 20}, true, {0, RIDE, 8.5f}, {0, 0, -1}},
        {"past the wall", {5, 0, 0}, {5, 0, 20}, false, {5, RIDE, 20}, ZERO},
        {"off the side", ZERO, {15, 0, 0}, true, {9.5f, RIDE, 0}, {-1, 0, 0}},
        {"from off the mesh", {0, 10, 0}, {5, 10, 0}, true, {0, 10, 0}, ZERO},
    };
    for (const Case& c : cases) {
        const NavMeshHit hit = NavMesh::Raycast(c.from, c.to);
        EXPECT_EQ(hit.blocked, c.blocked) << c.what;
        ExpectNear(hit.point, c.point, EDGE, c.what);
        ExpectNear(hit.normal, c.normal, 1.0e-3f, c.what);
        EXPECT_NEAR(hit.distance, Distance(c.from, hit.point), 1.0e-3f) << c.what;
    }

    // Turned a quarter round, the wall lies across +x.
    map->localRotation = Euler(0, 90, 0);
    // Neither a build nor a step comes between the turn and this ray: queries follow the map's
    // object as it stands now.
    const NavMeshHit turned = NavMesh::Raycast(ZERO, {20, 0, 0});
    EXPECT_TRUE(turned.blocked);
    ExpectNear(turned.point, {8.5f, RIDE, 0}, EDGE, "turned");
    ExpectNear(turned.normal, {-1, 0, 0}, 1.0e-3f, "turned");
}

TEST_F(Navigation, AMeshMovedFortyMetresKeepsItsAgentsWalking) {
    for (const bool carry : {false, true}) {
        const std::string what = carry ? "carried" : "kept in place";
        // The fixture has already set up a world once. Each round throws it away and sets up a new
        // one, which also points map and surface at the new objects; old references are dead from
        // here on.
        Engine::Shutdown();
        SetUp();
        surface->carryAgents = carry;
        // At x 5 the walker keeps clear of the wall, which the move takes to z -30, right beside
        // its goal.
        auto& walker = Agent("walker", {5, 0, -10});
        auto& stranded = Agent("stranded", {0, 0, 40});
        ASSERT_TRUE(walker.SetDestination({5, 0, -30}));
        Run(2.0);
        const Vec3 before = At(walker);
        EXPECT_LT(before.z, -15.0f) << what;

        map->localPosition.z -= 40.0f; // the ground now runs from z -90 to 10
        Run(FRAME);
        const Vec3 shift = carry ? Vec3(0, 0, -40) : ZERO;
        // Allows a frame and a half of walking: the step just run moves the walker up to one
        // frame's worth by itself.
        EXPECT_LT(Distance(At(walker), before + shift), walker.speed * 1.5f * FRAME) << what << ": no jump";
        EXPECT_TRUE(walker.IsOnNavMesh()) << what;
        EXPECT_EQ(stranded.IsOnNavMesh(), carry) << what << ": its ground went away unless it rode along";
        if (!carry) ExpectNear(At(stranded), {0, RIDE, 40}, 1.0e-3f, "stranded where it stood");

        Run(8.0);
        // When carried, the goal rides along too, so it arrives at z -70 and not at -30.
        ExpectNear(At(walker), Vec3(5, RIDE, -30) + shift, 0.1f, what + ": arrived");
    }
}

TEST_F(Navigation, ADisabledAgentIsHarmlessAndStandsOnTheMeshAgainWhenEnabled) {
    auto& agent = Agent("walker", {2, 0, 0});
    ASSERT_TRUE(agent.SetDestination({2, 0, -20}));
    Run(0.5);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    // While disabled, calls that report success return false and the others do nothing; none of
    // them may touch the object.
    EXPECT_FALSE(agent.SetDestination({0, 0, 5}));
    EXPECT_FALSE(agent.Warp({0, 0, 5}));
    agent.Move({1, 0, 0});
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.Velocity(), ZERO);

    // Put 1.5 m up to show that nothing snaps it down until the agent is enabled again.
    agent.Owner().SetPosition({-4, 1.5f, 6});
    Run(0.5);
    EXPECT_EQ(At(agent), Vec3(-4, 1.5f, 6)) << "its object moves freely";
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    ExpectNear(At(agent), {-4, RIDE, 6}, 1.0e-3f, "stands where it was put");
    EXPECT_FALSE(agent.HasPath()) << "its old path is gone";

    // Switching the whole object off and on takes the agent off the mesh and has it look for a
    // place again, just as SetEnabled does.
    agent.Owner().SetActive(false);
    agent.Owner().SetPosition({40, 0, 0}); // beside the ground
    agent.Owner().SetActive(true);
    EXPECT_FALSE(agent.IsOnNavMesh());
    agent.Owner().SetPosition({8, 0, 0});
    // The agent that found no mesh when switched on tries again during a step, so one frame is
    // needed here.
    Run(FRAME);
    EXPECT_TRUE(agent.IsOnNavMesh()) << "found the mesh once its object came near it";

    // Without a step in between, agents lose the mesh with its surface and regain it on enabling,
    // with no new build.
    surface->SetEnabled(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    surface->SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(surface->Build());
    EXPECT_TRUE(agent.IsOnNavMesh()) << "rebuilt under it";
}

TEST_F(Navigation, AgentsStopResumeWarpAndSlideAlongEdges) {
    auto& agent = Agent("walker", {5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, -20}));
    Run(1.0);
    agent.isStopped = true;
    // Gives the agent a second to brake before its position is taken as the one to hold.
    Run(1.0);
    const Vec3 held = At(agent);
    Run(1.0);
    EXPECT_LT(Distance(At(agent), held), 0.01f) << "stopped";
    EXPECT_TRUE(agent.HasPath());
    agent.isStopped = false;
    Run(8.0);
    ExpectNear(At(agent), {5, RIDE, -20}, 0.1f, "resumed to the end");

    agent.stoppingDistance = 3.0f;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    Run(10.0);
    // Coming from z -20 toward 0, it stops 3 m early, at -3.
    EXPECT_NEAR(At(agent).z, -3.0f, 0.1f) << "braked to a halt short of it";
    agent.stoppingDistance = 0.0f;

    EXPECT_TRUE(agent.Warp({-5, 0.3f, -5}));
    ExpectNear(At(agent), {-5, RIDE, -5}, 1.0e-3f, "warped onto the mesh");
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.Warp({50, 0, 0}));
    ExpectNear(At(agent), {-5, RIDE, -5}, 1.0e-3f, "a warp to nowhere changes nothing");

    agent.Warp({0, 0, 7});
    // The moves add up to (3, 0, 3), which would end at z 10 inside the wall. The mesh edge stops
    // z at 8.5 while x keeps its full 3 m.
    for (int i = 0; i < 30; ++i) agent.Move({0.1f, 0, 0.1f});
    ExpectNear(At(agent), {3, RIDE, 8.5f}, EDGE, "stopped by the wall, slid along it");

    // Thrown: held, moved by the game, put back on the mesh where it landed, and let go.
    ASSERT_TRUE(agent.SetDestination({0, 0, 0}));
    agent.isStopped = true;
    // From here the agent no longer writes its position to the object, so the game can place it
    // freely.
    agent.updatePosition = false;
    agent.Owner().SetPosition({6, 1, 3});
    Run(0.5);
    EXPECT_EQ(At(agent), Vec3(6, 1, 3)) << "not driven";
    // Warped before updatePosition goes back on, so that the agent already stands at the landing
    // place when it drives the object again.
    EXPECT_TRUE(agent.Warp(At(agent)));
    agent.updatePosition = true;
    agent.isStopped = false;
    // The warp dropped the path, so the destination has to be given anew.
    ASSERT_TRUE(agent.SetDestination({0, 0, 0}));
    Run(FRAME);
    EXPECT_LT(Distance(At(agent), {6, RIDE, 3}), 0.1f) << "walks on from where it landed";
    Run(10.0);
    ExpectNear(At(agent), {0, RIDE, 0}, 0.1f, "and gets there");

    const Quat facing = agent.Owner().Rotation();
    agent.updateRotation = false;
    ASSERT_TRUE(agent.SetDestination({-6, 0, -6}));
    Run(4.0);
    EXPECT_LT(Distance(At(agent), {-6, RIDE, -6}), 0.1f);
    EXPECT_EQ(agent.Owner().Rotation(), facing) << "its own turning off";
}

TEST_F(Navigation, AgentsKeepApart) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        const int row = i / 3, column = i % 3;
        // Two rows of three, 1 m apart across and 1.2 m between the rows.
        agents.push_back(&Agent("agent", {static_cast<float>(column) - 1.0f, 0, static_cast<float>(row) * 1.2f}));
        agents.back()->SetDestination({0, 0, -20});
    }
    Run(10.0);
    for (size_t a = 0; a < agents.size(); ++a) {
        // They share one destination and can't all stand on it, so a crowd within 3 m counts as
        // arrived.
        EXPECT_LT(Distance(At(*agents[a]), {0, RIDE, -20}), 3.0f) << a << " got there";
        // Starting at a + 1 checks each of the 15 pairs once. Two agents of radius 0.5 would touch
        // at 1 m; 0.8 leaves room for some squeezing.
        for (size_t b = a + 1; b < agents.size(); ++b)
            EXPECT_GT(Distance(At(*agents[a]), At(*agents[b])), 0.8f) << a << " and " << b;
    }
}

} // namespace
} // namespace ostras
