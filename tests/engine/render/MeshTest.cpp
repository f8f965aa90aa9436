/*
 * Checks the geometry that Mesh's factories produce: the direction of faces, true sizes, the area
 * covered and the sharing of unit shapes. Positions are read as a plain list in which three in a
 * row form one triangle, with a normal stored for each position. EveryShape supplies the list for
 * the general rules, and the other tests measure particular shapes against figures worked out from
 * their parameters. None of this needs objects or a running engine.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

struct Made {
    const char* what;
    MeshRef mesh;
    /// Flat shapes face up; solids face away from their middle.
    bool flat;
};

std::vector<Made> EveryShape() {
    // Besides ordinary shapes this includes edge cases: a capsule whose height is less than twice
    // its radius, so no straight part remains, a sector wider than a half circle, and a lane cut
    // to a strip 0.1 wide.
    return {
        {"box", Mesh::Box({1.0f, 2.0f, 0.5f}), false},
        {"prism", Mesh::Prism(6, 0.5f, 0.3f, 1.2f), false},
        {"triangular prism", Mesh::Prism(3, 0.4f, 0.4f, 1.0f), false},
        {"widening prism", Mesh::Prism(5, 0.2f, 0.6f, 1.0f), false},
        {"cone", Mesh::Cone(8, 0.5f, 1.5f), false},
        {"cylinder", Mesh::Cylinder(10, 0.3f, 2.0f), false},
        {"sphere", Mesh::Sphere(0.7f, 1), false},
        {"capsule", Mesh::Capsule(8, 0.25f, 1.6f), false},
        {"capsule that is all ends", Mesh::Capsule(8, 1.0f, 1.0f), false},
        {"figure's tapered prism", Mesh::ForSolid({SolidKind::Prism, 4, 0.6f}), false},
        {"figure's capsule", Mesh::ForSolid({SolidKind::Capsule}, {0.3f, 1.0f, 0.3f}), false},
        {"quad", Mesh::Quad(2.0f, 3.0f), true},
        {"disc", Mesh::Disc(2.0f), true},
        {"ring", Mesh::Ring(1.5f, 2.0f), true},
        {"cone sector", Mesh::ConeSector(4.0f, 70.0f), true},
        {"cut cone sector", Mesh::ConeSector(4.0f, 300.0f, 1.0f), true},
        {"lane", Mesh::Lane(6.0f, 0.0f, 2.0f), true},
        {"lane's edge", Mesh::Lane(6.0f, 1.9f, 2.0f), true},
    };
}

TEST(Mesh, EveryFaceWindsAroundItsOwnOutwardNormal) {
    for (const auto& [what, mesh, flat] : EveryShape()) {
        // An empty mesh would pass the loops below without a single check, so it has to stop the
        // test here.
        ASSERT_GT(mesh->TriangleCount(), 0) << what;
        ASSERT_EQ(mesh->Normals().size(), mesh->Positions().size()) << what;
        const auto& p = mesh->Positions();
        const auto& n = mesh->Normals();
        for (size_t at = 0; at < p.size(); at += 3) {
            // The cross product of two edges follows the order of the corners, so swapping two of
            // them would turn it around and fail the comparison with the stored normal.
            const Vec3 wound = Normalized(Cross(p[at + 1] - p[at], p[at + 2] - p[at]));
            const Vec3 middle = (p[at] + p[at + 1] + p[at + 2]) / 3.0f;
            EXPECT_NEAR(Length(n[at]), 1.0f, 1e-4f) << what;
            EXPECT_TRUE(n[at] == n[at + 1] && n[at] == n[at + 2]) << what << ": one normal a face";
            // For unit vectors this allows an angle of about 2.6 degrees.
            EXPECT_GT(Dot(wound, n[at]), 0.999f) << what << ": the winding gives the normal";
            // A flat shape has no inside to face away from, so up is the rule there. The other
            // rule needs solids whose faces can be seen from their middle, which a new shape in
            // the list must also satisfy.
            if (flat)
                EXPECT_GT(n[at].y, 0.999f) << what << " faces up";
            else
                EXPECT_GT(Dot(n[at], middle - mesh->BoundsCenter()), 0.0f) << what << ": face " << at / 3;
        }
        for (const Vec3& point : p)
            EXPECT_LE(Distance(point, mesh->BoundsCenter()), mesh->BoundsRadius() + 1e-4f) << what;
    }
}

TEST(Mesh, FlatShapesHaveTheirTrueSize) {
    auto reach = [](const MeshRef& mesh, auto measure) {
        // Start the wrong way round, beyond any value measured here, so that the first point sets
        // both.
        float low = 1e9f, high = -1e9f;
        for (const Vec3& p : mesh->Positions()) {
            low = std::min(low, measure(p));
            high = std::max(high, measure(p));
        }
        return std::pair{low, high};
    };
    auto radius = [](Vec3 p) { return Length(Vec2(p.x, p.z)); };
    // Degrees from +Z toward +X.
    auto bearing = [](Vec3 p) { return std::atan2(p.x, p.z) * RAD_TO_DEG; };

    EXPECT_NEAR(reach(Mesh::Disc(2.5f), radius).second, 2.5f, 1e-4f);
    auto [inner, outer] = reach(Mesh::Ring(1.5f, 2.0f), radius);
    EXPECT_NEAR(inner, 1.5f, 1e-4f);
    EXPECT_NEAR(outer, 2.0f, 1e-4f);

    // A cone opens along +Z, as wide as it is asked, whatever the radius.
    const MeshRef cone = Mesh::ConeSector(6.0f, 70.0f);
    auto [left, right] = reach(cone, bearing);
    EXPECT_NEAR(left, -35.0f, 0.01f);
    EXPECT_NEAR(right, 35.0f, 0.01f);
    EXPECT_NEAR(reach(cone, radius).second, 6.0f, 1e-4f);
    for (const Vec3& p : cone->Positions()) EXPECT_GE(p.z, 0.0f);

    auto [qx0, qx1] = reach(Mesh::Quad(2.0f, 3.0f), [](Vec3 p) { return p.x; });
    auto [qz0, qz1] = reach(Mesh::Quad(2.0f, 3.0f), [](Vec3 p) { return p.z; });
    EXPECT_EQ(qx1 - qx0, 2.0f);
    EXPECT_EQ(qz1 - qz0, 3.0f);
}

TEST(Mesh, ALaneCoversWhatLiesWithinItsReachOfItsLineAndNothingElse) {
    auto area = [](const MeshRef& mesh) {
        float sum = 0.0f;
        const auto& p = mesh->Positions();
        for (size_t at = 0; at < p.size(); at += 3) sum += Length(Cross(p[at + 1] - p[at], p[at + 2] - p[at])) * 0.5f;
        return sum;
    };
    // Round ends drawn with 16 steps a half round fall short of a true half circle by under 1 %.
    struct Case {
        float length, inner, outer;
    };
    for (auto [length, inner, outer] : {Case{6, 0, 2}, {6, 1.5f, 2}, {0, 0, 3}}) {
        const MeshRef lane = Mesh::Lane(length, inner, outer);
        // Two straight strips, one on either side of the line, plus two half rings that make one
        // whole ring. For length 6 from 0 to 2 that is 24 + 4 * PI = 36.57; with length 0 just the
        // ring is left.
        const float band = 2.0f * (outer - inner) * length + PI * (outer * outer - inner * inner);
        EXPECT_NEAR(area(lane), band, band * 0.01f) << length << " m, " << inner << " to " << outer;
        for (const Vec3& p : lane->Positions()) {
            // The nearest point of the line segment: beside it the same z, past an end that end.
            // Distances from it are what make the ends round. Together with the area, this catches
            // both gaps and triangles that stick out.
            const float alongLine = Clamp(p.z, 0.0f, length);
            const float off = Distance(p, Vec3{0.0f, 0.0f, alongLine});
            EXPECT_LE(off, outer + 1e-4f);
            EXPECT_GE(off, inner - 1e-4f);
        }
    }
}

TEST(Mesh, FigureShapesAreOneUnitEachWayAndShared) {
    for (Solid shape :
         {Solid{SolidKind::Box}, Solid{SolidKind::Prism, 6, 0.7f}, Solid{SolidKind::Prism, 3, 1.4f},
          Solid{SolidKind::Cone, 5}, Solid{SolidKind::Sphere}, Solid{SolidKind::Cylinder}, Solid{SolidKind::Capsule}}) {
        const MeshRef mesh = Mesh::ForSolid(shape, {0.3f, 1.0f, 0.3f});
        Vec3 low(1e9f), high(-1e9f);
        for (const Vec3& p : mesh->Positions()) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // Figure meshes fill a cube from -0.5 to 0.5, so an object's scale is directly its size.
        // This must hold for tapered prisms too, whichever end is the wider.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low[axis], -0.5f, 1e-5f) << static_cast<int>(shape.kind) << " axis " << axis;
            EXPECT_NEAR(high[axis], 0.5f, 1e-5f) << static_cast<int>(shape.kind) << " axis " << axis;
        }
        EXPECT_EQ(Mesh::ForSolid(shape, {0.3f, 1.0f, 0.3f}), mesh) << "the same shape is one mesh";
    }
    // Taper and number of sides change the geometry itself, which no scale could make up for, so
    // they must lead to separate meshes.
    EXPECT_NE(Mesh::ForSolid({SolidKind::Prism, 6, 0.7f}), Mesh::ForSolid({SolidKind::Prism, 6, 0.5f}));
    EXPECT_NE(Mesh::ForSolid({SolidKind::Prism, 6}), Mesh::ForSolid({SolidKind::Prism, 4}));
    EXPECT_EQ(Mesh::ForSolid({SolidKind::Box}, {1, 1, 1}), Mesh::ForSolid({SolidKind::Box}, {0.2f, 3, 1}))
        << "a box's size is only its scale";
    // A side count of 0 stands for the usual count of that kind.
    EXPECT_EQ(Mesh::ForSolid({SolidKind::Prism, 0, 1.0f})->TriangleCount(),
              Mesh::ForSolid({SolidKind::Prism, Mesh::UsualSides(SolidKind::Prism), 1.0f})->TriangleCount());
}

TEST(Mesh, ACapsuleKeepsRoundEndsWhenStretched) {
    // 0.4 across and 2 long: scaled to that size, its ends are half-spheres of radius 0.2.
    const Vec3 size{0.4f, 2.0f, 0.4f};
    const MeshRef mesh = Mesh::ForSolid({SolidKind::Capsule, 8}, size);
    int onEnds = 0;
    for (const Vec3& unit : mesh->Positions()) {
        // Applies the scale that drawing would, since the roundness exists just at the final size;
        // in the unit mesh the ends are squashed.
        const Vec3 p = unit * size;
        // The ends begin 0.2 below the tips at y 1 and -1. Points up to there belong to the
        // straight side and are skipped.
        if (std::abs(p.y) < 0.8f + 1e-4f) continue;
        const Vec3 endCentre{0.0f, p.y > 0 ? 0.8f : -0.8f, 0.0f};
        EXPECT_NEAR(Distance(p, endCentre), 0.2f, 0.01f) << p.x << "," << p.y << "," << p.z;
        ++onEnds;
    }
    // Guards against a mesh in which no point was far enough out to be checked.
    EXPECT_GT(onEnds, 0);
    // Unlike a box, a capsule of other proportions needs another mesh, because its ends must be
    // squashed by a different amount.
    EXPECT_NE(Mesh::ForSolid({SolidKind::Capsule, 8}, {1.0f, 1.0f, 1.0f}), mesh);
}

} // namespace
} // namespace ostras
