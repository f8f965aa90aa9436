#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

/// Vector maths. Y is up, +Z forward, +X right; positive yaw turns +Z toward +X and positive pitch looks down.
/// Angles are in degrees unless a name says otherwise.
namespace ostras {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float PI = 3.14159265358979f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;
inline constexpr float RAD_TO_DEG = 180.0f / PI;

inline constexpr Vec3 ZERO{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 ONE{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 RIGHT{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 UP{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 FORWARD{0.0f, 0.0f, 1.0f};
inline constexpr Quat NO_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};

/// Unlike std::clamp this accepts low > high; the lower bound is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return value < low ? low : value > high ? high : value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

/// Every blend clamps `t` to 0..1.
constexpr float Lerp(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}

inline Vec2 Lerp(Vec2 from, Vec2 to, float t) {
    return from + (to - from) * Clamp01(t);
}

inline Vec3 Lerp(Vec3 from, Vec3 to, float t) {
    return from + (to - from) * Clamp01(t);
}

/// Where `value` lies between the two ends, in 0..1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}

/// A blend that starts and ends slowly.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return from + (to - from) * t * t * (3.0f - 2.0f * t);
}

/// Wraps into 0..length, negative values too.
float Repeat(float value, float length);
/// Runs from 0 to `length` and back, for ever.
float PingPong(float value, float length);
float MoveTowards(float from, float to, float maxStep);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
/// The shortest turn from one angle to another, in -180..180.
float DeltaAngle(float from, float to);

inline float Dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}

inline Vec3 Cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}

inline float SquaredLength(Vec3 v) {
    return Dot(v, v);
}

inline float Length(Vec2 v) {
    return glm::length(v);
}

inline float Length(Vec3 v) {
    return glm::length(v);
}

inline float Distance(Vec3 a, Vec3 b) {
    return Length(a - b);
}

/// The vector without its height.
inline Vec3 Flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

/// A vector too short to have a direction normalises to zero.
Vec2 Normalized(Vec2 v);
Vec3 Normalized(Vec3 v);
Vec2 ClampLength(Vec2 v, float maxLength);
Vec3 ClampLength(Vec3 v, float maxLength);
/// The angle between two directions, in 0..180; 0 when either has no length.
float Angle(Vec3 a, Vec3 b);
float Angle(Quat a, Quat b);

/// Roll about Z first, then pitch about X, then yaw about Y.
Quat Euler(float pitch, float yaw, float roll);
Quat Euler(Vec3 pitchYawRoll);
Quat AngleAxis(float degrees, Vec3 axis);
/// The rotation that turns +Z to `forward`; none for a zero vector.
Quat LookRotation(Vec3 forward, Vec3 up = UP);
/// The heading of a direction on the ground, in -180..180.
float YawOf(Vec3 direction);
Quat Inverse(Quat rotation);
Quat Slerp(Quat from, Quat to, float t);
/// Turns the direction at an even pace, and blends the length.
Vec3 Slerp(Vec3 from, Vec3 to, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

/// Smooth two-dimensional noise in 0..1, with features about one unit across. It draws on no generator.
float Noise(float x, float y);

} // namespace ostras
