/*
 * Interpolation, angles, rotations and lattice noise. Vectors too short to have a direction
 * normalise to exactly `ZERO`, and the rotation code tests for that value to return no rotation or
 * choose another axis.
 */
#include "base/Math.h"

#include <cstdint>

namespace ostras {
namespace {

constexpr float SHORTEST_DIRECTION = 1e-5f;

template <class Vector>
Vector DirectionOf(Vector v) {
    float length = Length(v);
    return length > SHORTEST_DIRECTION ? v / length : Vector(0.0f);
}

template <class Vector>
Vector Shortened(Vector v, float maxLength) {
    float length = Length(v);
    // The second test matters when `maxLength` is negative: a zero vector would otherwise be
    // divided by its length.
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

// Expects a unit vector. Near the vertical, `UP` is almost parallel and its cross product too
// short, so Z is used; the factor `direction.y` keeps the result near +X both straight up and
// straight down.
Vec3 AnyPerpendicular(Vec3 direction) {
    return Normalized(Cross(std::abs(direction.y) < 0.99f ? UP : -FORWARD * direction.y, direction));
}

/// A fixed value in 0..1 for each corner of the noise's lattice, which repeats after 65,536 cells.
float LatticeValue(float x, float y) {
    // Wrapping comes before the cast because converting a negative float to unsigned is undefined.
    auto cell = [](float coordinate) { return static_cast<uint32_t>(Repeat(coordinate, 65536.0f)); };
    uint32_t hash = cell(x) * 0x9E3779B1u + cell(y) * 0x85EBCA77u + 0x27D4EB2Fu;
    hash = (hash ^ (hash >> 15)) * 0x2C1B3C6Du;
    hash = (hash ^ (hash >> 12)) * 0x297A2D39u;
    return static_cast<float>(hash >> 8) / 16777215.0f;
}

} // namespace

float Repeat(float value, float length) {
    // -30 with length 360 gives 330. Rounding can make a tiny negative value come out as `length`
    // itself.
    return length > 0.0f ? Clamp(value - std::floor(value / length) * length, 0.0f, length) : 0.0f;
}

float PingPong(float value, float length) {
    // With length 3, a value of 4 gives 3 - |4 - 3| = 2, on the way back.
    return length - std::abs(Repeat(value, length * 2.0f) - length);
}

float MoveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    float distance = Distance(from, to);
    return distance <= maxStep || distance == 0.0f ? to : from + (to - from) / distance * maxStep;
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    float turn = Repeat(to - from, 360.0f);
    return turn > 180.0f ? turn - 360.0f : turn;
}

Vec2 Normalized(Vec2 v) {
    return DirectionOf(v);
}

Vec3 Normalized(Vec3 v) {
    return DirectionOf(v);
}

Vec2 ClampLength(Vec2 v, float maxLength) {
    return Shortened(v, maxLength);
}

Vec3 ClampLength(Vec3 v, float maxLength) {
    return Shortened(v, maxLength);
}

float Angle(Vec3 a, Vec3 b) {
    float lengths = std::sqrt(SquaredLength(a) * SquaredLength(b));
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(Clamp(Dot(a, b) / lengths, -1.0f, 1.0f)) * RAD_TO_DEG;
}

float Angle(Quat a, Quat b) {
    // A quaternion and its negative are the same rotation, so the sign is dropped and the result
    // stays within 180.
    return 2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f)) * RAD_TO_DEG;
}

Quat Euler(float pitch, float yaw, float roll) {
    return AngleAxis(yaw, UP) * AngleAxis(pitch, RIGHT) * AngleAxis(roll, FORWARD);
}

Quat Euler(Vec3 pitchYawRoll) {
    return Euler(pitchYawRoll.x, pitchYawRoll.y, pitchYawRoll.z);
}

Quat AngleAxis(float degrees, Vec3 axis) {
    axis = Normalized(axis);
    return axis == ZERO ? NO_ROTATION : glm::angleAxis(degrees * DEG_TO_RAD, axis);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == ZERO) return NO_ROTATION;
    Vec3 right = Normalized(Cross(up, forward));
    // `forward` runs along `up`, so any sideways direction will do.
    if (right == ZERO) right = AnyPerpendicular(forward);
    return glm::normalize(glm::quat_cast(glm::mat3(right, Cross(forward, right), forward)));
}

float YawOf(Vec3 direction) {
    return std::atan2(direction.x, direction.z) * RAD_TO_DEG;
}

Quat Inverse(Quat rotation) {
    // The conjugate is the inverse only for a unit quaternion.
    return glm::conjugate(rotation);
}

Quat Slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Vec3 Slerp(Vec3 from, Vec3 to, float t) {
    Vec3 start = Normalized(from);
    Vec3 end = Normalized(to);
    if (start == ZERO || end == ZERO) return Lerp(from, to, t);
    Vec3 axis = Normalized(Cross(start, end));
    // Equal or opposite directions have no axis of their own. For opposite level ones this gives a
    // vertical axis, so the turn stays level.
    if (axis == ZERO) axis = Cross(start, AnyPerpendicular(start));
    return AngleAxis(Angle(start, end) * Clamp01(t), axis) * start * Lerp(Length(from), Length(to), t);
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    // For rotations 90 degrees apart and a step of 30, t is 1/3.
    return angle <= maxDegrees || angle == 0.0f ? to : Slerp(from, to, maxDegrees / angle);
}

float Noise(float x, float y) {
    float left = std::floor(x);
    float top = std::floor(y);
    auto along = [&](float row) {
        // The blend is flat at both ends, so neighbouring cells join without a crease.
        return SmoothStep(LatticeValue(left, row), LatticeValue(left + 1.0f, row), x - left);
    };
    return SmoothStep(along(top), along(top + 1.0f), y - top);
}

} // namespace ostras
