/*
 * Builds the triangle lists of solids and flat ground shapes and wraps them in immutable meshes.
 * The local helpers produce bare positions: Lathe turns a profile about Y, Icosphere splits an
 * icosahedron, and FlatSector cuts discs, rings and cones. Their faces pass through AddFace, which
 * settles the winding, and the Mesh constructor later takes the normals from that winding.
 * ForSolid builds on the same helpers, but fits the result to a unit box and keeps it in a cache
 * shared by all callers.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace ostras {
namespace {

/// Adds a face wound so that its normal points along `facing`; a face without area is left out.
void AddFace(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 facing) {
    // The cross product's length is twice the face's area, so the limit below drops faces under
    // about 5e-8 square units. Callers rely on this where a quad collapses to a triangle or to
    // nothing.
    const Vec3 normal = Cross(b - a, c - a);
    if (SquaredLength(normal) < 1.0e-14f) return;
    // Swapping two corners reverses the normal, so callers may give the corners in either order.
    if (Dot(normal, facing) < 0.0f) std::swap(b, c);
    out.insert(out.end(), {a, b, c});
}

/// A face of a solid that holds its origin: outward is away from the origin.
void AddSolidFace(std::vector<Vec3>& out, Vec3 a, Vec3 b, Vec3 c) {
    // The face's centre serves as the outward direction. This needs the origin strictly inside the
    // solid: for a face in a plane through the origin the dot product is zero and the given order
    // stays.
    AddFace(out, a, b, c, (a + b + c) / 3.0f);
}

// One level of a Lathe profile: the distance of its corners from the Y axis, and its height. A
// radius of 0 is a point.
struct Ring2 {
    float radius;
    float y;
};

/// A solid of revolution about Y: the profile runs from bottom to top, and an end with a radius gets a flat cap.
/// The first corner sits half a face from +X, so that four sides make a square with its faces on the axes.
std::vector<Vec3> Lathe(const std::vector<Ring2>& profile, int sides) {
    sides = std::max(3, sides);
    const float step = 2.0f * PI / static_cast<float>(sides);
    auto at = [step](const Ring2& ring, int corner) {
        // With four sides the corners fall at 45, 135, 225 and 315 degrees. The corner after the
        // last needs no wrapping, since its angle comes round to the first.
        const float angle = (static_cast<float>(corner) + 0.5f) * step;
        return Vec3{ring.radius * std::cos(angle), ring.y, ring.radius * std::sin(angle)};
    };
    std::vector<Vec3> out;
    for (size_t level = 0; level + 1 < profile.size(); ++level)
        for (int corner = 0; corner < sides; ++corner) {
            // Each side is a quad of two triangles. Where one level is a point, two corners
            // coincide and AddFace drops the empty triangle, which is how a cone gets a single
            // face per side.
            const Vec3 a0 = at(profile[level], corner), a1 = at(profile[level], corner + 1);
            const Vec3 b0 = at(profile[level + 1], corner), b1 = at(profile[level + 1], corner + 1);
            AddSolidFace(out, a0, b0, a1);
            AddSolidFace(out, a1, b0, b1);
        }
    // Each flat end is a fan from its first corner: two triangles fewer than a fan from its middle.
    for (const Ring2* end : {&profile.front(), &profile.back()}) {
        // A pointed end has nothing to cap.
        if (end->radius <= 0.0f) continue;
        for (int corner = 1; corner + 1 < sides; ++corner)
            AddSolidFace(out, at(*end, 0), at(*end, corner), at(*end, corner + 1));
    }
    return out;
}

/// The profile of a capsule: a cylinder between two half-spheres, as many bands to each as a quarter of its sides.
std::vector<Ring2> CapsuleProfile(int sides, float radius, float height) {
    // The caps may not be taller than the capsule: at height 1 a radius of 0.8 becomes 0.5,
    // leaving no cylinder. `body` is half the cylinder's length.
    radius = std::max(0.0f, std::min(radius, height * 0.5f));
    const float body = height * 0.5f - radius;
    const int bands = std::max(2, sides / 4);
    std::vector<Ring2> profile;
    // The lower half-sphere, from its pole at -90 degrees up to its equator. Eight sides give two
    // bands, so three levels here and three more for the upper half.
    for (int band = 0; band <= bands; ++band) {
        const float angle = -0.5f * PI + 0.5f * PI * static_cast<float>(band) / static_cast<float>(bands);
        profile.push_back({radius * std::cos(angle), -body + radius * std::sin(angle)});
    }
    for (int band = 0; band <= bands; ++band) {
        const float angle = 0.5f * PI * static_cast<float>(band) / static_cast<float>(bands);
        profile.push_back({radius * std::cos(angle), body + radius * std::sin(angle)});
    }
    // Without a cylinder the two equators are the same level; the entry removed is the upper
    // half's first.
    if (body <= 0.0f) profile.erase(profile.begin() + bands + 1);
    return profile;
}

std::vector<Vec3> Icosphere(float radius, int detail) {
    // The golden ratio: the corners of three rectangles of this proportion, set at right angles,
    // are the twelve corners of an icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const std::array<Vec3, 12> corners{{{-1, t, 0},
                                        {1, t, 0},
                                        {-1, -t, 0},
                                        {1, -t, 0},
                                        {0, -1, t},
                                        {0, 1, t},
                                        {0, -1, -t},
                                        {0, 1, -t},
                                        {t, 0, -1},
                                        {t, 0, 1},
                                        {-t, 0, -1},
                                        {-t, 0, 1}}};
    constexpr int FACES[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                  {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                  {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    std::vector<Vec3> faces;
    // Corners are written out per face and put on the unit sphere; the radius is applied at the
    // end, so that the splits can normalise freely.
    for (const auto& face : FACES)
        for (int corner : face) faces.push_back(Normalized(corners[static_cast<size_t>(corner)]));
    // Each split makes four faces of one, so the limit of 3 caps the mesh at 20 * 64 = 1280 faces.
    for (int split = 0; split < std::clamp(detail, 0, 3); ++split) {
        std::vector<Vec3> finer;
        for (size_t at = 0; at < faces.size(); at += 3) {
            const Vec3 a = faces[at], b = faces[at + 1], c = faces[at + 2];
            // The middles of the edges lie inside the sphere; normalising pushes them out onto it,
            // which is what rounds the shape. Three corner faces and one middle face follow.
            const Vec3 ab = Normalized(a + b), bc = Normalized(b + c), ca = Normalized(c + a);
            finer.insert(finer.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        faces = std::move(finer);
    }
    std::vector<Vec3> out;
    for (size_t at = 0; at < faces.size(); at += 3)
        AddSolidFace(out, faces[at] * radius, faces[at + 1] * radius, faces[at + 2] * radius);
    return out;
}

/// Part of a flat ring on the ground, facing up, from angle `from` to `to` (radians from +X toward +Z).
std::vector<Vec3> FlatSector(float inner, float outer, float from, float to, int segments) {
    std::vector<Vec3> out;
    inner = std::max(0.0f, inner);
    segments = std::max(1, segments);
    auto at = [](float radius, float angle) { return Vec3{radius * std::cos(angle), 0.0f, radius * std::sin(angle)}; };
    for (int segment = 0; segment < segments; ++segment) {
        const float a0 = from + (to - from) * static_cast<float>(segment) / static_cast<float>(segments);
        const float a1 = from + (to - from) * static_cast<float>(segment + 1) / static_cast<float>(segments);
        // From the centre outward one triangle fills the segment, as the inner edge would be a
        // single point.
        if (inner <= 0.0f) {
            AddFace(out, ZERO, at(outer, a0), at(outer, a1), UP);
            continue;
        }
        // The quad between the two radii, cut along the diagonal from the inner start to the outer
        // end.
        AddFace(out, at(inner, a0), at(outer, a0), at(outer, a1), UP);
        AddFace(out, at(inner, a0), at(outer, a1), at(inner, a1), UP);
    }
    return out;
}

/// Moves and stretches a solid onto the box from -0.5 to 0.5 on every axis.
std::vector<Vec3> FitUnitBox(std::vector<Vec3> positions) {
    // Starts inside out, so that the first point sets both limits.
    Vec3 low(1.0e30f), high(-1.0e30f);
    for (const Vec3& p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const Vec3 middle = (low + high) * 0.5f;
    // The floor keeps a solid that is flat along an axis from dividing by zero.
    const Vec3 extent = glm::max(high - low, Vec3(1.0e-6f));
    // Each axis is fitted by itself. A three-sided prism of radius 0.5 runs from -0.5 to 0.25
    // along X, so it moves by 0.125 and is divided by 0.75.
    for (Vec3& p : positions) p = (p - middle) / extent;
    return positions;
}

MeshRef Make(std::vector<Vec3> positions) {
    return std::make_shared<const Mesh>(std::move(positions));
}

} // namespace

Mesh::Mesh(std::vector<Vec3> positions) : _positions(std::move(positions)) {
    static uint64_t made = 0;
    // Ids start at 1, so 0 belongs to no finished mesh.
    _id = ++made;
    // Cuts a trailing partial face: seven positions become six. The loop below reads three at a
    // time and depends on it.
    _positions.resize(_positions.size() - _positions.size() % 3);
    _normals.reserve(_positions.size());
    Vec3 low(0.0f), high(0.0f);
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it; an empty mesh gets a zero centre and radius.
    if (!_positions.empty()) low = high = _positions.front();
    for (size_t at = 0; at < _positions.size(); at += 3) {
        const Vec3 normal = Normalized(Cross(_positions[at + 1] - _positions[at], _positions[at + 2] - _positions[at]));
        _normals.insert(_normals.end(), {normal, normal, normal});
    }
    for (const Vec3& p : _positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    _boundsCenter = (low + high) * 0.5f;
    // The sphere sits on the middle of the bounding box and reaches the farthest vertex. It holds
    // every vertex but need not be the smallest sphere that does.
    for (const Vec3& p : _positions) _boundsRadius = std::max(_boundsRadius, Distance(p, _boundsCenter));
}

MeshRef Mesh::Box(Vec3 size) {
    // Lathe measures the radius to the corners: sqrt(0.5) at 45 degrees puts them at 0.5 on both
    // axes, a unit cube ready to be scaled.
    std::vector<Vec3> positions = Lathe({{std::sqrt(0.5f), -0.5f}, {std::sqrt(0.5f), 0.5f}}, 4);
    for (Vec3& p : positions) p *= size;
    return Make(std::move(positions));
}

// The radii reach the corners, not the middles of the faces, so four sides with radius 1 are about
// 1.41 wide. Negative radii count as 0.
MeshRef Mesh::Prism(int sides, float bottomRadius, float topRadius, float height) {
    return Make(
        Lathe({{std::max(0.0f, bottomRadius), -height * 0.5f}, {std::max(0.0f, topRadius), height * 0.5f}}, sides));
}

MeshRef Mesh::Cone(int sides, float radius, float height) {
    return Prism(sides, radius, 0.0f, height);
}

MeshRef Mesh::Cylinder(int sides, float radius, float height) {
    return Prism(sides, radius, radius, height);
}

MeshRef Mesh::Sphere(float radius, int detail) {
    return Make(Icosphere(radius, detail));
}

MeshRef Mesh::Capsule(int sides, float radius, float height) {
    return Make(Lathe(CapsuleProfile(sides, radius, height), sides));
}

MeshRef Mesh::Quad(float width, float depth) {
    const float x = width * 0.5f, z = depth * 0.5f;
    std::vector<Vec3> out;
    AddFace(out, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, UP);
    AddFace(out, {-x, 0, -z}, {x, 0, z}, {-x, 0, z}, UP);
    return Make(std::move(out));
}

MeshRef Mesh::Disc(float radius, int segments) {
    return Make(FlatSector(0.0f, radius, 0.0f, 2.0f * PI, std::max(3, segments)));
}

MeshRef Mesh::Ring(float innerRadius, float outerRadius, int segments) {
    return Make(FlatSector(innerRadius, outerRadius, 0.0f, 2.0f * PI, std::max(3, segments)));
}

MeshRef Mesh::ConeSector(float radius, float degrees, float innerRadius) {
    degrees = Clamp(degrees, 0.0f, 360.0f);
    const float half = degrees * 0.5f * DEG_TO_RAD;
    // One segment for every 7.5 degrees or part of it: 90 gives 12, 100 gives 14, a full circle
    // 48.
    const int segments = std::max(2, static_cast<int>(std::ceil(degrees / 7.5f)));
    // +Z is a quarter turn from +X.
    return Make(FlatSector(innerRadius, radius, 0.5f * PI - half, 0.5f * PI + half, segments));
}

MeshRef Mesh::Lane(float length, float innerRadius, float outerRadius, int segments) {
    length = std::max(0.0f, length);
    outerRadius = std::max(0.0f, outerRadius);
    innerRadius = Clamp(innerRadius, 0.0f, outerRadius);
    segments = std::max(2, segments);
    // The outline: the far end's half round from +X over +Z to -X, then the near end's on round to +X; the straight
    // sides are the steps from one end to the other.
    struct Step {
        // A point of the outline: its direction from the centre of its end, and that centre's
        // place along Z.
        float angle, middle;
    };
    std::vector<Step> outline;
    // Both ends include their first and last angle, so the outline has 2 * (segments + 1) steps,
    // 34 by default. The angle of -X appears once at each end, and joining those two makes a
    // straight side.
    for (int end = 0; end < 2; ++end)
        for (int segment = 0; segment <= segments; ++segment)
            outline.push_back(
                {PI * (static_cast<float>(end) + static_cast<float>(segment) / static_cast<float>(segments)),
                 end == 0 ? length : 0.0f});
    auto at = [](float radius, const Step& step) {
        return Vec3{radius * std::cos(step.angle), 0.0f, step.middle + radius * std::sin(step.angle)};
    };
    std::vector<Vec3> out;
    for (size_t k = 0; k < outline.size(); ++k) {
        const Step& from = outline[k];
        // The wrap joins the last step, at +X on the near end, to the first, at +X on the far end,
        // closing the second straight side.
        const Step& to = outline[(k + 1) % outline.size()];
        AddFace(out, at(innerRadius, from), at(outerRadius, from), at(outerRadius, to), UP);
        // With an inner radius of 0 this triangle vanishes round the ends, but along the straight
        // sides it is needed to fill the strip up to the middle line.
        AddFace(out, at(innerRadius, from), at(outerRadius, to), at(innerRadius, to), UP);
    }
    return Make(std::move(out));
}

int Mesh::UsualSides(SolidKind kind) {
    switch (kind) {
        case SolidKind::Box: return 4;
        case SolidKind::Prism: return 4;
        case SolidKind::Cone: return 8;
        case SolidKind::Cylinder: return 10;
        case SolidKind::Capsule: return 8;
        // A sphere is split from an icosahedron and has no count of sides.
        case SolidKind::Sphere: return 0;
    }
    return 0;
}

MeshRef Mesh::ForSolid(const Solid& shape, Vec3 size) {
    // A count of 1 or 2 is raised to 3, as Lathe would do, so the key matches the mesh that gets
    // built.
    const int sides = shape.sides > 0 ? std::max(3, shape.sides) : UsualSides(shape.kind);
    // Close enough shapes share a mesh: tapers to a 256th, a capsule's roundness to a 20th.
    const int taper =
        shape.kind == SolidKind::Prism ? static_cast<int>(std::lround(std::max(0.0f, shape.taper) * 256)) : 256;
    int roundness = 0;
    if (shape.kind == SolidKind::Capsule) {
        // A capsule's mean width over its height, at most 1. A size of 0.5 by 2 by 0.5 gives 0.25,
        // so a roundness of 5.
        const float across = std::max(1.0e-4f, (std::abs(size.x) + std::abs(size.z)) * 0.5f);
        roundness = static_cast<int>(std::lround(Clamp(across / std::max(1.0e-4f, std::abs(size.y)), 0.0f, 1.0f) * 20));
    }
    using Key = std::tuple<SolidKind, int, int, int>;
    // Holds a reference to every mesh it has made, so they are kept while the program runs. Size
    // enters the key through a capsule's roundness alone.
    static std::map<Key, MeshRef> made;
    const Key key{shape.kind, shape.kind == SolidKind::Sphere ? 0 : sides, taper, roundness};
    if (auto found = made.find(key); found != made.end()) return found->second;

    std::vector<Vec3> positions;
    switch (shape.kind) {
        case SolidKind::Box: positions = Box(ONE)->Positions(); break;
        case SolidKind::Sphere: positions = Icosphere(0.5f, 1); break;
        case SolidKind::Capsule: {
            // The radius for a capsule of height 1: roundness 5 gives 0.125. Scaled to a height of
            // 2 the caps are 0.25 tall, matching half the width of 0.5. The floor keeps the
            // thinnest capsules from shrinking to a line.
            const float radius = 0.5f * std::max(0.05f, static_cast<float>(roundness) / 20.0f);
            positions = Lathe(CapsuleProfile(sides, radius, 1.0f), sides);
            break;
        }
        case SolidKind::Prism:
        case SolidKind::Cone:
        case SolidKind::Cylinder: {
            // A taper of 0.5 is stored as 128 and gives a top radius of 0.25 over the bottom's
            // 0.5; a cylinder's fixed 256 gives equal ends.
            const float top = shape.kind == SolidKind::Cone ? 0.0f : static_cast<float>(taper) / 256.0f * 0.5f;
            positions = Lathe({{0.5f, -0.5f}, {top, 0.5f}}, sides);
            break;
        }
    }
    // The fit is needed because a polygon does not fill its circle's box: eight sides of radius
    // 0.5 are only about 0.92 wide, and a part's size would come out short.
    return made[key] = Make(FitUnitBox(std::move(positions)));
}

} // namespace ostras
