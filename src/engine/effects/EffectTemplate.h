#pragma once

#include <optional>
#include <vector>

#include "base/ColorGradient.h"
#include "base/Curve.h"
#include "base/Json.h"
#include "base/Math.h"
#include "engine/effects/ParticleSettings.h"

/// What an effect is made of, as its file describes it: particle systems, simple glowing shapes and a point light,
/// each with its own timing and its looks over that time. A hit is a burst of sparks, a flash sphere and a short
/// light; a ground slam a dust ring, a shock ring that grows and fades, and embers.
namespace ostras {

/// A ring and a disc lie flat in the ground plane (XZ) at `radius`, the ring `width` (a share of the radius)
/// wide; a cone opens from its tip along +Z to `radius` at `height`; a sphere is a flash of `radius`.
enum class EffectShapeKind { Ring, Disc, Cone, Sphere };
JSON_ENUM(EffectShapeKind, Ring, Disc, Cone, Sphere)

/// Additive shapes glow (they add light); transparent ones cover what is behind by their alpha.
enum class EffectBlend { Additive, Transparent };
JSON_ENUM(EffectBlend, Additive, Transparent)

struct EffectShape {
    EffectShapeKind kind = EffectShapeKind::Sphere;
    EffectBlend blend = EffectBlend::Additive;
    Vec3 offset = ZERO;
    /// Pitch, yaw and roll in degrees.
    Vec3 rotation = ZERO;
    float radius = 1.0f;
    float height = 1.0f;
    float width = 0.15f;
    /// Seconds after the effect starts, and seconds shown; a looping shape shows again and again until the effect
    /// is stopped, and then finishes the round it is in.
    float delay = 0.0f;
    float duration = 0.5f;
    bool loop = false;
    /// Over its showing, 0..1: its colour, and a factor on its radius and height.
    ColorGradient color;
    Curve scale = Curve::Constant(1.0f);
    JSON_FIELDS(kind, blend, offset, rotation, radius, height, width, delay, duration, loop, color, scale)
};

struct EffectLight {
    Vec3 offset = ZERO;
    float delay = 0.0f;
    float duration = 0.3f;
    bool loop = false;
    /// Over its showing, 0..1: colour, intensity and reach in metres.
    ColorGradient color;
    Curve intensity = Curve::Constant(1.0f);
    Curve range = Curve::Constant(4.0f);
    JSON_FIELDS(offset, delay, duration, loop, color, intensity, range)
};

struct EffectTemplate {
    std::vector<ParticleSettings> particles;
    std::vector<EffectShape> shapes;
    std::optional<EffectLight> light;
    JSON_FIELDS(particles, shapes, light)
};

} // namespace ostras
