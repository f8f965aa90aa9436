#pragma once

#include <optional>

#include "base/Math.h"

/// The geometry under the colliders, in world space: spheres, upright capsules and turned boxes, with closest
/// points, rays (also against a shape grown by a radius, which is how a sphere is swept) and how far an upright
/// capsule sinks into each. Every collision query and the character mover come down to these.
namespace ostras {

enum class ShapeKind { Sphere, Capsule, Box };

struct Shape {
    ShapeKind kind = ShapeKind::Sphere;
    /// A sphere's or box's centre; the bottom of a capsule's axis.
    Vec3 a = ZERO;
    /// The top of a capsule's axis, straight above `a`.
    Vec3 b = ZERO;
    float radius = 0.0f;
    /// A box's turn and half size.
    Quat rotation = NO_ROTATION;
    Vec3 half = ZERO;

    static Shape Sphere(Vec3 center, float radius) {
        return {.kind = ShapeKind::Sphere, .a = center, .radius = radius};
    }
    /// Upright, `height` from end to end (at least two radii).
    static Shape Capsule(Vec3 center, float radius, float height);
    static Shape Box(Vec3 center, Quat rotation, Vec3 half) {
        return {.kind = ShapeKind::Box, .a = center, .rotation = rotation, .half = half};
    }
};

/// Where a ray first meets a shape: how far along it, and the outward normal there.
struct RayContact {
    float distance;
    Vec3 normal;
};

/// How to push an upright capsule out of a shape: along `normal` by `depth` (negative when apart by that much).
struct Penetration {
    Vec3 normal;
    float depth;
};

/// The point of the shape nearest to `point`; the point itself when it is inside.
Vec3 ClosestPoint(const Shape& shape, Vec3 point);
float DistanceTo(const Shape& shape, Vec3 point);

/// The first contact of a ray with the shape grown by `grow`, within `maxDistance`. `direction` has unit length.
/// A ray that starts inside meets nothing: it has no surface in front of it.
std::optional<RayContact> CastRay(const Shape& shape, Vec3 origin, Vec3 direction, float maxDistance,
                                  float grow = 0.0f);

/// How deep an upright capsule (axis from `bottom` to `top`, `radius`) sits in the shape.
Penetration Penetrate(Vec3 bottom, Vec3 top, float radius, const Shape& shape);

} // namespace ostras
