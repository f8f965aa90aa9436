/*
 * Answers closest-point, ray and penetration questions for one shape at a time by reducing it to a
 * core (a point, a segment or a box) and a radius around that core. Box work happens in the box's
 * own space, where its faces are square to the axes, and results are turned back to world space
 * before they leave. `CastRay` picks the ray test for the kind: a rounded box is settled by
 * capsules along its edges, and a capsule by its side and two spheres. Nothing is kept between
 * calls.
 */
#include "engine/physics/Shapes.h"

#include <limits>

namespace ostras {
namespace {

// Lengths up to this are taken as zero, since dividing by them would give a meaningless direction.
constexpr float TINY = 1.0e-6f;

Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 point) {
    const Vec3 ab = b - a;
    const float squared = Dot(ab, ab);
    // A capsule no taller than its two radii has both ends in one place; any point of it is then
    // `a`, and the division below would be by zero.
    if (squared <= 0.0f) return a;
    return a + ab * Clamp01(Dot(point - a, ab) / squared);
}

// The conjugate of a unit quaternion is its inverse, so this undoes the box's turn after moving
// its centre to zero.
Vec3 IntoBox(const Shape& box, Vec3 point) {
    return glm::conjugate(box.rotation) * (point - box.a);
}

// A point inside comes back unchanged, so a distance of zero between a point and its clamped self
// means that it is in the box.
Vec3 ClampToBox(Vec3 local, Vec3 half) {
    return {Clamp(local.x, -half.x, half.x), Clamp(local.y, -half.y, half.y), Clamp(local.z, -half.z, half.z)};
}

/// The unit vector from `to` toward `from`, or `otherwise` when they meet.
Vec3 Away(Vec3 from, Vec3 to, Vec3 otherwise) {
    const Vec3 difference = from - to;
    const float length = Length(difference);
    return length > TINY ? difference / length : otherwise;
}

// Solves t² + 2·along·t + outside = 0, which holds only for a unit `direction`. From 5 away,
// straight at a sphere of radius 1: along is -5, outside 24, the discriminant 1, and the distance
// 5 - 1 = 4.
std::optional<RayContact> RaySphere(Vec3 origin, Vec3 direction, float maxDistance, Vec3 center, float radius) {
    const Vec3 offset = origin - center;
    const float along = Dot(offset, direction);
    const float outside = Dot(offset, offset) - radius * radius;
    // Starting inside or on the surface, or heading away from the centre, meets nothing.
    if (outside <= 0.0f || along > 0.0f) return std::nullopt;
    const float discriminant = along * along - outside;
    if (discriminant < 0.0f) return std::nullopt;
    const float distance = -along - std::sqrt(discriminant);
    if (distance > maxDistance) return std::nullopt;
    return RayContact{distance, Away(origin + direction * distance, center, -direction)};
}

/// A ray from outside a capsule: the earliest of its side and its two end spheres.
std::optional<RayContact> RayCapsule(Vec3 origin, Vec3 direction, float maxDistance, Vec3 a, Vec3 b, float radius) {
    std::optional<RayContact> best = RaySphere(origin, direction, maxDistance, a, radius);
    if (auto top = RaySphere(origin, direction, maxDistance, b, radius);
        top && (!best || top->distance < best->distance))
        best = top;
    const Vec3 axis = b - a;
    const float length = Length(axis);
    if (length <= TINY) return best;
    const Vec3 unit = axis / length;
    const Vec3 offset = origin - a;
    const float offsetAlong = Dot(offset, unit);
    const float directionAlong = Dot(direction, unit);
    // With the parts along the axis removed, the side becomes a circle and the ray a line in the
    // plane across it.
    const Vec3 offsetAcross = offset - unit * offsetAlong;
    const Vec3 directionAcross = direction - unit * directionAlong;
    const float qa = Dot(directionAcross, directionAcross);
    // The ray runs along the axis, so it can only come in through an end sphere. `qa` is a squared
    // length, hence the squared threshold.
    if (qa <= TINY * TINY) return best;
    const float qb = Dot(offsetAcross, directionAcross);
    const float qc = Dot(offsetAcross, offsetAcross) - radius * radius;
    const float discriminant = qb * qb - qa * qc;
    if (discriminant < 0.0f) return best;
    const float distance = (-qb - std::sqrt(discriminant)) / qa;
    // The side is solved as an endless cylinder; a hit counts only where it falls between the two
    // ends, measured from `a`.
    const float at = offsetAlong + distance * directionAlong;
    if (distance < 0.0f || distance > maxDistance || at < 0.0f || at > length) return best;
    if (best && best->distance <= distance) return best;
    return RayContact{distance, Normalized(offsetAcross + directionAcross * distance)};
}

/// A ray against a box centred at the origin of its own space; from inside it meets nothing.
std::optional<RayContact> RayBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 half) {
    // The ray is inside the box while it is between all three pairs of faces: from the last entry
    // to the first exit. With half size 1, from x = -3 along +x, it enters at 2, leaves at 4, and
    // the normal is -x.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    Vec3 normal = ZERO;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: dividing could give infinity or NaN, so the ray either
        // misses outright or is unlimited by this axis.
        if (std::abs(direction[axis]) < 1.0e-12f) {
            if (origin[axis] < -half[axis] || origin[axis] > half[axis]) return std::nullopt;
            continue;
        }
        float near = (-half[axis] - origin[axis]) / direction[axis];
        float far = (half[axis] - origin[axis]) / direction[axis];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            normal = ZERO;
            normal[axis] = direction[axis] > 0.0f ? -1.0f : 1.0f;
        }
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    // A negative entry means that the ray began inside or that the box lies behind it.
    if (enter < 0.0f || enter > maxDistance) return std::nullopt;
    return RayContact{enter, normal};
}

// Bits 0, 1 and 2 of `positive` choose the + side on x, y and z: 5 gives (+x, -y, +z).
Vec3 Corner(Vec3 half, int positive) {
    return {positive & 1 ? half.x : -half.x, positive & 2 ? half.y : -half.y, positive & 4 ? half.z : -half.z};
}

/// A ray against a box grown by `grow` with rounded edges and corners, in the box's own space, from outside it.
/// The grown flat box says where the ray arrives; whether that is a face, an edge or a corner says what to test.
std::optional<RayContact> RayRoundedBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 half, float grow) {
    auto flat = RayBox(origin, direction, maxDistance, half + Vec3(grow));
    if (!flat) return std::nullopt;
    const Vec3 arrival = origin + direction * flat->distance;
    int below = 0, above = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (arrival[axis] < -half[axis]) below |= 1 << axis;
        if (arrival[axis] > half[axis]) above |= 1 << axis;
    }
    const int outside = below | above;
    // No bit or a single one: the ray arrives over a face, where the rounded and the flat surface
    // are the same.
    if ((outside & (outside - 1)) == 0) return flat;
    std::optional<RayContact> best;
    auto edge = [&](int from, int to) {
        auto hit = RayCapsule(origin, direction, maxDistance, Corner(half, from), Corner(half, to), grow);
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    };
    // Past the box on all three axes: the three edges that meet at this corner are tried and the
    // earliest hit wins.
    if (outside == 7) {
        for (int axis = 0; axis < 3; ++axis) edge(above, above ^ (1 << axis));
    } else {
        // The one axis within the box is the one the edge runs along. With half size 1 and an
        // arrival at (1.5, 1.2, 0), `outside` is 3 and `along` is 4, so the edge goes from corner
        // 3 to corner 7.
        const int along = 7 & ~outside;
        edge(above & ~along, above | along);
    }
    return best;
}

Penetration Deepest(Vec3 local, Vec3 half, float radius, float bottom, float top) {
    // The axis is inside the box: out through the nearest face.
    struct Way {
        Vec3 normal;
        float depth;
    };
    // Going up has to lift the bottom of the axis over the top face, and going down has to bring
    // its top below the lower one, so those two use `bottom` and `top`. On a tie the earlier entry
    // stays, which puts sideways before up.
    const Way ways[] = {{RIGHT, half.x - local.x},    {-RIGHT, local.x + half.x}, {FORWARD, half.z - local.z},
                        {-FORWARD, local.z + half.z}, {UP, half.y - bottom},      {-UP, top + half.y}};
    Way best = ways[0];
    for (const Way& way : ways)
        if (way.depth < best.depth) best = way;
    // The axis only reaches the face by `depth`; the radius more brings the capsule's surface
    // clear.
    return {best.normal, best.depth + radius};
}

Penetration CapsuleIntoBox(Vec3 bottom, Vec3 top, float radius, const Shape& box) {
    const Vec3 low = IntoBox(box, bottom);
    const Vec3 high = IntoBox(box, top);
    const Vec3 half = box.half;
    auto toWorld = [&](Penetration local) { return Penetration{box.rotation * local.normal, local.depth}; };

    if (std::abs(high.x - low.x) + std::abs(high.z - low.z) < 1.0e-5f) {
        // Upright in the box's space too (a box turned only about the vertical): exact, in two parts.
        const float from = std::min(low.y, high.y), to = std::max(low.y, high.y);
        // Only x and z of this are used; the heights come from `from` and `to`, already in order
        // even if the box is upside down.
        const Vec3 axis = low;
        const float overlapLow = std::max(from, -half.y), overlapHigh = std::min(to, half.y);
        if (overlapLow <= overlapHigh) {
            // Some of the axis is level with the box, so the gap is purely horizontal. The second
            // component of `across` holds z.
            const Vec2 across{axis.x - Clamp(axis.x, -half.x, half.x), axis.z - Clamp(axis.z, -half.z, half.z)};
            const float distance = Length(across);
            if (distance > TINY) return toWorld({Vec3(across.x, 0.0f, across.y) / distance, radius - distance});
            return toWorld(Deepest(axis, half, radius, from, to));
        }
        // The axis is wholly above or below the box, so its nearer end decides.
        const Vec3 end{axis.x, from > half.y ? from : to, axis.z};
        const Vec3 nearest = ClampToBox(end, half);
        return toWorld({Away(end, nearest, UP), radius - Distance(end, nearest)});
    }

    // A box tipped over: the distance from the box along the axis is convex, so a golden-section search finds its
    // lowest point.
    auto squared = [&](float t) {
        const Vec3 point = low + (high - low) * t;
        return SquaredLength(point - ClampToBox(point, half));
    };
    // Each step keeps 0.618 of the interval and reuses one of the two samples, so it costs a
    // single new evaluation. After 40 steps about 4e-9 of the axis is left.
    constexpr float GOLDEN = 0.618034f;
    float a = 0.0f, b = 1.0f;
    float c = b - GOLDEN * (b - a), d = a + GOLDEN * (b - a);
    float fc = squared(c), fd = squared(d);
    for (int i = 0; i < 40; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - GOLDEN * (b - a);
            fc = squared(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + GOLDEN * (b - a);
            fd = squared(d);
        }
    }
    const float t = (a + b) * 0.5f;
    const Vec3 point = low + (high - low) * t;
    const Vec3 nearest = ClampToBox(point, half);
    const float distance = Distance(point, nearest);
    if (distance > TINY) return toWorld({(point - nearest) / distance, radius - distance});
    return toWorld(Deepest(point, half, radius, point.y, point.y));
}

} // namespace

Shape Shape::Capsule(Vec3 center, float radius, float height) {
    // With height 2 and radius 0.5 the axis reaches 0.5 each way. A height under two radii gives
    // 0, a sphere, rather than an axis with its ends swapped.
    const float reach = std::max(height * 0.5f - radius, 0.0f);
    return {.kind = ShapeKind::Capsule, .a = center - UP * reach, .b = center + UP * reach, .radius = radius};
}

Vec3 ClosestPoint(const Shape& shape, Vec3 point) {
    switch (shape.kind) {
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: {
            const Vec3 core = shape.kind == ShapeKind::Sphere ? shape.a : ClosestOnSegment(shape.a, shape.b, point);
            const Vec3 offset = point - core;
            const float distance = Length(offset);
            // Past the first test the distance exceeds the radius, so the division is never by
            // zero.
            return distance <= shape.radius ? point : core + offset * (shape.radius / distance);
        }
        case ShapeKind::Box: return shape.a + shape.rotation * ClampToBox(IntoBox(shape, point), shape.half);
    }
    return point;
}

// Zero for a point inside, apart from the rounding of a box's turn there and back.
float DistanceTo(const Shape& shape, Vec3 point) {
    return Distance(point, ClosestPoint(shape, point));
}

std::optional<RayContact> CastRay(const Shape& shape, Vec3 origin, Vec3 direction, float maxDistance, float grow) {
    switch (shape.kind) {
        case ShapeKind::Sphere: return RaySphere(origin, direction, maxDistance, shape.a, shape.radius + grow);
        case ShapeKind::Capsule: {
            // `RayCapsule` expects an origin outside: from within the side it would discard the
            // negative distance and could report an end sphere instead.
            if (Distance(origin, ClosestOnSegment(shape.a, shape.b, origin)) <= shape.radius + grow)
                return std::nullopt;
            return RayCapsule(origin, direction, maxDistance, shape.a, shape.b, shape.radius + grow);
        }
        case ShapeKind::Box: {
            const Vec3 localOrigin = IntoBox(shape, origin);
            // A turn keeps lengths, so `maxDistance` and the distance found mean the same in both
            // spaces; only the normal needs turning back.
            const Vec3 localDirection = glm::conjugate(shape.rotation) * direction;
            std::optional<RayContact> contact;
            if (grow <= 0.0f) {
                contact = RayBox(localOrigin, localDirection, maxDistance, shape.half);
            } else {
                if (Distance(localOrigin, ClampToBox(localOrigin, shape.half)) <= grow) return std::nullopt;
                contact = RayRoundedBox(localOrigin, localDirection, maxDistance, shape.half, grow);
            }
            if (contact) contact->normal = shape.rotation * contact->normal;
            return contact;
        }
    }
    return std::nullopt;
}

// The depth is the sum of the radii less the distance between the cores: radii 0.5 and 1 with
// cores 1.2 apart give 0.3, and 2 apart give -0.5.
Penetration Penetrate(Vec3 bottom, Vec3 top, float radius, const Shape& shape) {
    switch (shape.kind) {
        case ShapeKind::Sphere: {
            const Vec3 core = ClosestOnSegment(bottom, top, shape.a);
            return {Away(core, shape.a, UP), radius + shape.radius - Distance(core, shape.a)};
        }
        case ShapeKind::Capsule: {
            // Both upright: side by side where their heights overlap, else end to end.
            Vec3 mine, theirs;
            // Both axes are vertical, so at any shared height they are equally far apart; the
            // middle one serves.
            const float low = std::max(bottom.y, shape.a.y), high = std::min(top.y, shape.b.y);
            if (low <= high) {
                const float y = (low + high) * 0.5f;
                mine = {bottom.x, y, bottom.z};
                theirs = {shape.a.x, y, shape.a.z};
            } else if (top.y < shape.a.y) {
                mine = top;
                theirs = shape.a;
            } else {
                mine = bottom;
                theirs = shape.b;
            }
            return {Away(mine, theirs, mine.y >= theirs.y ? UP : -UP), radius + shape.radius - Distance(mine, theirs)};
        }
        case ShapeKind::Box: return CapsuleIntoBox(bottom, top, radius, shape);
    }
    // Reached only by a value outside the enum; a depth of minus infinity reads as endlessly far
    // apart.
    return {UP, -std::numeric_limits<float>::infinity()};
}

} // namespace ostras
