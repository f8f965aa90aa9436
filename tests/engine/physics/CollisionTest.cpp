/*
 * Checks the physics queries and the layer table against worlds small enough to work out by hand.
 * A test places named objects through the fixture's helpers, asks Physics or a collider a
 * question, and compares names, distances, points and normals with figures derived from the
 * layout. No engine step runs here, so a query has to answer from the objects' present state. A
 * world lasts until Engine::Shutdown: the fixture calls it after a test, and the tables whose
 * cases build their own world also call it between cases.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

// Compares axis by axis with an absolute tolerance, so a failure shows which component is off, and
// a miss on x still lets y and z be reported.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what, float tolerance = 1.0e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct Collision : testing::Test {
    void TearDown() override { Engine::Shutdown(); }

    // The name is how the tests recognise a result later, so it should be unique within a world.
    // Yaw is in degrees about the vertical axis.
    static Object& At(const char* name, Vec3 position, float yaw = 0.0f) {
        Object& object = Object::Create(name);
        object.localPosition = position;
        object.localRotation = Euler(0.0f, yaw, 0.0f);
        return object;
    }
    static BoxCollider& Box(const char* name, Vec3 position, Vec3 size, float yaw = 0.0f) {
        auto& box = At(name, position, yaw).Add<BoxCollider>();
        box.size = size;
        return box;
    }
    static SphereCollider& Sphere(const char* name, Vec3 position, float radius) {
        auto& sphere = At(name, position).Add<SphereCollider>();
        sphere.radius = radius;
        return sphere;
    }
    static CapsuleCollider& Capsule(const char* name, Vec3 position, float radius, float height) {
        auto& capsule = At(name, position).Add<CapsuleCollider>();
        capsule.radius = radius;
        capsule.height = height;
        return capsule;
    }
    // Keeps the order of the query's answer, so comparing the returned list checks the sorting as
    // well as the membership.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (Collider* collider : colliders) names.push_back(collider->Owner().name);
        return names;
    }
};

TEST_F(Collision, AnOverlapSphereMeetsTheShapeNotItsCentre) {
    // A wall turned 45 degrees: its local x runs along (0.71, 0, -0.71), so its end lies 2 m out that way.
    const Vec3 wallEnd{1.41421f, 0.0f, -1.41421f};
    // Carries on outward along the wall's own axis: 2.3 m from its middle, at about (1.63, 0,
    // -1.63), which leaves a gap of 0.3 m to the end face.
    const Vec3 beyondEnd = wallEnd + Vec3(0.70711f, 0.0f, -0.70711f) * 0.3f;
    struct Case {
        const char* what;
        // A function rather than a finished object, because the table is built before the loop
        // starts: each case must create its shape when its turn comes, or the shapes would all
        // stand in one world.
        std::function<void()> place;
        Vec3 center;
        float radius;
        bool found;
    };
    // Cases mostly come in pairs that differ just enough to fall on either side of the limit. The
    // corner probe is 0.3 m off in x and in z, so sqrt(0.09 + 0.09) = 0.424 m: a radius of 0.45
    // reaches it and 0.4 does not. The scaled sphere has radius 0.5 * 2 = 1, so its surface is at
    // z 4, 0.4 m from the probe; unscaled it would be 0.9 m away and missed.
    const Case cases[] = {
        {"box face 0.4 m away", [] { Box("it", ZERO, {4, 1, 4}); }, {2.4f, 0, 0}, 0.5f, true},
        {"box face 0.6 m away", [] { Box("it", ZERO, {4, 1, 4}); }, {2.6f, 0, 0}, 0.5f, false},
        {"box corner 0.424 m away", [] { Box("it", ZERO, {2, 2, 2}); }, {1.3f, 0, 1.3f}, 0.45f, true},
        {"box corner out of reach", [] { Box("it", ZERO, {2, 2, 2}); }, {1.3f, 0, 1.3f}, 0.4f, false},
        {"turned wall's end 0.3 m away", [] { Box("it", ZERO, {4, 1, 0.2f}, 45.0f); }, beyondEnd, 0.35f, true},
        {"turned wall's end out of reach", [] { Box("it", ZERO, {4, 1, 0.2f}, 45.0f); }, beyondEnd, 0.25f, false},
        {"where the wall would be unturned", [] { Box("it", ZERO, {4, 1, 0.2f}, 45.0f); }, {1.9f, 0, 0}, 0.2f, false},
        {"sphere 0.4 m away", [] { Sphere("it", {0, 0, 5}, 1.0f); }, {0, 0, 3.6f}, 0.5f, true},
        {"sphere 0.6 m away", [] { Sphere("it", {0, 0, 5}, 1.0f); }, {0, 0, 3.4f}, 0.5f, false},
        {"scaled sphere",
         [] { Sphere("it", {0, 0, 5}, 0.5f).Owner().localScale = Vec3(2.0f); },
         {0, 0, 3.6f},
         0.5f,
         true},
        {"capsule's top 0.3 m away", [] { Capsule("it", {5, 1, 0}, 0.5f, 2.0f); }, {5, 2.3f, 0}, 0.35f, true},
        {"capsule's top out of reach", [] { Capsule("it", {5, 1, 0}, 0.5f, 2.0f); }, {5, 2.3f, 0}, 0.25f, false},
        {"capsule's side 0.3 m away", [] { Capsule("it", {5, 1, 0}, 0.5f, 2.0f); }, {5.8f, 1, 0}, 0.35f, true},
        {"inside a box", [] { Box("it", ZERO, {10, 10, 10}); }, {1, 1, 1}, 0.01f, true},
    };
    for (const Case& c : cases) {
        c.place();
        EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius).size(), c.found ? 1u : 0u) << c.what;
        // Without this the next case would also count this one's shape, and the expected sizes of
        // 0 and 1 would no longer hold.
        Engine::Shutdown();
    }
}

TEST_F(Collision, QueriesSeeTheWorldAsItIsNowAndAnswerInAStableOrder) {
    // Made in this order so that instance ids and distances disagree.
    auto& far = Sphere("far", {3, 0, 0}, 0.5f);      // 2.5 m from the centre
    auto& holding = Box("holding", ZERO, {1, 1, 1}); // holds it
    auto& near = Sphere("near", {1.2f, 0, 0}, 0.5f); // 0.7 m
    auto& alsoHolding = Sphere("alsoHolding", {0.2f, 0, 0}, 0.5f);
    auto& trigger = Box("trigger", {0, 0, 2}, {1, 1, 1});
    trigger.isTrigger = true;
    // Sorted by distance from the centre to the surface: 0, 0, 0.7, 1.5 and 2.5 m. The two shapes
    // that hold the centre tie at 0 and come in the order they were made, while "far", made first
    // of all, comes last.
    EXPECT_EQ(Names(Physics::OverlapSphere(ZERO, 3.0f)),
              (std::vector<std::string>{"holding", "alsoHolding", "near", "trigger", "far"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(ZERO, 3.0f, Layers::ALL, false)),
              (std::vector<std::string>{"holding", "alsoHolding", "near", "far"}));

    // Four different ways to drop out of the answer, with no engine step before the next query. At
    // x 10 the sphere's surface is 9.5 m away, well past the 3 m asked for.
    far.Owner().localPosition = {10, 0, 0};
    near.SetEnabled(false);
    holding.Owner().SetActive(false);
    Destroy(alsoHolding.Owner());
    EXPECT_EQ(Names(Physics::OverlapSphere(ZERO, 3.0f)), (std::vector<std::string>{"trigger"}))
        << "moved, switched off, hidden and destroyed in this frame";
    near.SetEnabled(true);
    EXPECT_EQ(Names(Physics::OverlapSphere(ZERO, 3.0f)), (std::vector<std::string>{"near", "trigger"}));

    const int enemy = Layers::Define("Enemy");
    // The layer is changed on an object whose collider already exists, and the next query must
    // filter by the new value.
    near.Owner().layer = enemy;
    EXPECT_EQ(Names(Physics::OverlapSphere(ZERO, 3.0f, Layers::Mask({"Enemy"}))), (std::vector<std::string>{"near"}));
    // A name that was never defined adds no bit, so the mask is empty and matches nothing, rather
    // than falling back to everything.
    EXPECT_TRUE(Physics::OverlapSphere(ZERO, 3.0f, Layers::Mask({"Nobody"})).empty()) << "an unknown layer is none";
    EXPECT_EQ(Names(Physics::OverlapSphere(ZERO, 3.0f, Layers::Mask({"Default"}))),
              (std::vector<std::string>{"trigger"}));
}

TEST_F(Collision, ASweptSphereReturnsEveryHitAlongTheWayOverlapsAtTheStartFirst) {
    // The sphere of radius 0.5 travels along +x from the origin. "beyond" has its face at x 19.5,
    // past the 10 m range, and "aside" begins at z 1.5, a full metre clear of the sphere's side.
    Box("wall", {5, 0, 0}, {1, 1, 1});
    Sphere("ball", {2, 0.9f, 0}, 0.5f);
    Capsule("start", {0.3f, 1, 0.4f}, 0.5f, 2.0f);
    Box("edge", {6, 0, 0.9f}, {1, 1, 1});
    Box("beyond", {20, 0, 0}, {1, 1, 1});
    Box("aside", {3, 0, 2}, {1, 1, 1});
    Sphere("trigger", {7, 0, 0}, 0.5f).isTrigger = true;

    // The direction has length 2, yet the distances below are in metres, so the length of the
    // direction must not scale them.
    const auto hits = Physics::SphereCastAll(ZERO, 0.5f, {2, 0, 0}, 10.0f, Layers::ALL, false);
    const Vec3 bottom{0.3f, 0.5f, 0.4f};
    struct Expected {
        const char* name;
        float distance;
        Vec3 point;
        Vec3 normal;
    };
    // Distances are how far the sphere's centre travels before touching. For "ball" the radii add
    // up to 1 and the centres are 0.9 apart in y, so contact comes sqrt(1 - 0.81) = 0.436 short of
    // x 2, at 1.564. For "edge", 0.4 aside in z, it comes sqrt(0.25 - 0.16) = 0.3 short of x 5.5,
    // at 5.2. "start" is 0.207 m from the origin, already within the sphere's radius, hence
    // distance 0.
    const Expected expected[] = {
        // The capsule's axis runs from y 0.5 to 1.5, so its nearest point to the origin is below its bottom centre.
        {"start", 0.0f, bottom - bottom * (0.5f / Length(bottom)), -bottom},
        {"ball", 2.0f - std::sqrt(1.0f - 0.81f), {1.782f, 0.45f, 0}, {-0.4359f, -0.9f, 0}},
        {"wall", 4.0f, {4.5f, 0, 0}, {-1, 0, 0}},
        // Rounded by the sweep: the box's edge at z 0.4 is met before its face would be.
        {"edge", 5.2f, {5.5f, 0, 0.4f}, {-0.6f, 0, -0.8f}},
    };
    // Has to stop the test on a mismatch, since the loop indexes both lists by the number of hits.
    ASSERT_EQ(hits.size(), std::size(expected));
    for (size_t i = 0; i < hits.size(); ++i) {
        const Expected& want = expected[i];
        EXPECT_EQ(hits[i].collider->Owner().name, want.name);
        EXPECT_NEAR(hits[i].distance, want.distance, 1.0e-3f) << want.name;
        ExpectNear(hits[i].point, want.point, want.name);
        // The table's normals point from the shape towards the sphere's centre but are not all of
        // unit length, so they are normalized here.
        ExpectNear(hits[i].normal, Normalized(want.normal), want.name);
    }
    EXPECT_EQ(Physics::SphereCastAll(ZERO, 0.5f, {1, 0, 0}, 10.0f).size(), hits.size() + 1) << "with the trigger";
}

TEST_F(Collision, ARayLandsOnTheNearestSolidShapeAndPassesTriggers) {
    struct Case {
        const char* what;
        std::function<void()> place;
        Vec3 origin, direction;
        float maxDistance;
        uint32_t mask;
        const char* hit; // null: nothing
        float distance;
        Vec3 normal;
    };
    const uint32_t all = Layers::ALL;
    // The trigger's near face is at x 1.5 and the wall's at 4.5, so a range of 4.4 reaches the
    // first and falls short of the second.
    auto wallBehindTrigger = [] {
        Box("trigger", {2, 0, 0}, {1, 1, 1}).isTrigger = true;
        Box("wall", {5, 0, 0}, {1, 1, 1});
    };
    // The turned box shows a corner to the ray, at x 4 - sqrt(2). The ray runs 0.5 to the side of
    // that corner and meets the 45 degree face 0.5 later, at 4.5 - sqrt(2) = 3.086. A zero
    // direction is a legal argument and hits nothing.
    const Case cases[] = {
        {"through a trigger", wallBehindTrigger, ZERO, {1, 0, 0}, 10, all, "wall", 4.5f, {-1, 0, 0}},
        {"too short", wallBehindTrigger, ZERO, {1, 0, 0}, 4.4f, all, nullptr, 0, ZERO},
        {"masked out", wallBehindTrigger, ZERO, {1, 0, 0}, 10, Layers::Bit(3), nullptr, 0, ZERO},
        {"from inside a box, onto the next",
         [] {
             // The ray begins inside this box, which is not reported; the first hit is the near
             // face of "next", at z 3.
             Box("around", ZERO, {2, 2, 2});
             Box("next", {0, 0, 4}, {2, 2, 2});
         },
         ZERO,
         {0, 0, 1},
         10,
         all,
         "next",
         3.0f,
         {0, 0, -1}},
        {"a turned box's face",
         [] { Box("turned", {4, 0, 0}, {2, 2, 2}, 45.0f); },
         {0, 0, 0.5f},
         {1, 0, 0},
         10,
         all,
         "turned",
         4.5f - std::sqrt(2.0f),
         {-0.7071f, 0, 0.7071f}},
        {"down onto a box top",
         [] { Box("floor", ZERO, {10, 1, 10}); },
         {1, 10, 1},
         {0, -1, 0},
         20,
         all,
         "floor",
         9.5f,
         {0, 1, 0}},
        {"a capsule's side",
         [] { Capsule("body", {3, 1, 0}, 0.5f, 2.0f); },
         {0, 1.2f, 0},
         {1, 0, 0},
         10,
         all,
         "body",
         2.5f,
         {-1, 0, 0}},
        {"a capsule's cap",
         [] { Capsule("body", {3, 1, 0}, 0.5f, 2.0f); },
         {3, 5, 0},
         {0, -1, 0},
         10,
         all,
         "body",
         3.0f,
         {0, 1, 0}},
        {"a sphere, nearer than a wall",
         [] {
             // Made before the ball although it is farther away, so an answer that followed
             // creation order would fail.
             Box("wall", {5, 0, 0}, {1, 1, 1});
             Sphere("ball", {3, 0, 0}, 1.0f);
         },
         ZERO,
         {1, 0, 0},
         10,
         all,
         "ball",
         2.0f,
         {-1, 0, 0}},
        {"no direction", wallBehindTrigger, ZERO, ZERO, 10, all, nullptr, 0, ZERO},
    };
    for (const Case& c : cases) {
        c.place();
        auto hit = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        EXPECT_EQ(hit.has_value(), c.hit != nullptr) << c.what;
        // When just one of the two is present, the check above has already failed, and there is
        // nothing to compare.
        if (hit && c.hit) {
            EXPECT_EQ(hit->collider->Owner().name, c.hit) << c.what;
            EXPECT_NEAR(hit->distance, c.distance, 1.0e-3f) << c.what;
            ExpectNear(hit->point, c.origin + Normalized(c.direction) * c.distance, c.what);
            ExpectNear(hit->normal, c.normal, c.what);
        }
        Engine::Shutdown();
    }
}

TEST_F(Collision, ClosestPointsLieOnTheShapeOrAreThePointItself) {
    auto& turned = Box("turned", {10, 0, 0}, {4, 2, 2}, 90.0f); // long along z once turned
    auto& ball = Sphere("ball", {0, 0, 10}, 2.0f);
    auto& body = Capsule("body", {-10, 1, 0}, 0.5f, 3.0f); // axis from y 0 to 2
    struct Case {
        Collider* collider;
        Vec3 point, closest;
    };
    // Turned by 90 degrees, the box spans x 9 to 11, y -1 to 1 and z -2 to 2. The point (13, 3, 0)
    // is therefore clamped on two axes at once, to (11, 1, 0). Points already inside come back
    // unchanged instead of being pushed to the surface.
    const Case cases[] = {
        {&turned, {10, 0, 5}, {10, 0, 2}},
        {&turned, {13, 3, 0}, {11, 1, 0}},
        {&turned, {10.5f, 0.5f, 1}, {10.5f, 0.5f, 1}},
        {&ball, {0, 0, 0}, {0, 0, 8}},
        {&ball, {0, 1, 10}, {0, 1, 10}},
        {&body, {-10, 5, 0}, {-10, 2.5f, 0}},
        {&body, {-12, 1, 0}, {-10.5f, 1, 0}},
    };
    for (const Case& c : cases) ExpectNear(c.collider->ClosestPoint(c.point), c.closest, c.collider->Owner().name);
}

TEST_F(Collision, LayersHaveNamesAndPairsThatPassThroughEachOther) {
    EXPECT_EQ(Layers::Find("Default"), 0);
    const int enemy = Layers::Define("Enemy");
    const int player = Layers::Define("Player");
    // Numbers are handed out in order of definition, after Default at 0. They double as bit
    // positions, which is why the mask below has bits 1 and 2 set.
    EXPECT_EQ(enemy, 1);
    EXPECT_EQ(player, 2);
    EXPECT_EQ(Layers::Define("Enemy"), enemy) << "defining again finds it";
    EXPECT_EQ(Layers::Name(player), "Player");
    EXPECT_EQ(Layers::Find("Wall"), -1);
    EXPECT_EQ(Layers::Mask({"Enemy", "Player", "Wall"}), 0b110u);

    EXPECT_TRUE(Layers::Collide(player, enemy));
    Layers::SetCollision(player, enemy, false);
    EXPECT_FALSE(Layers::Collide(enemy, player)) << "both ways";
    EXPECT_TRUE(Layers::Collide(player, player));
    Layers::SetCollision(enemy, player, true);
    EXPECT_TRUE(Layers::Collide(player, enemy));

    // Recording starts before the table is filled, so the single error counted below also shows
    // that the definitions that still fit logged none.
    log::Recording recording;
    for (int i = 3; i < Layers::COUNT; ++i) Layers::Define(fmt::format("L{}", i));
    EXPECT_EQ(Layers::Define("One too many"), -1);
    EXPECT_EQ(recording.Count(log::Level::Error), 1);

    Engine::Shutdown();
    EXPECT_EQ(Layers::Find("Enemy"), -1) << "a new launch starts with only Default";
}

} // namespace
} // namespace ostras
