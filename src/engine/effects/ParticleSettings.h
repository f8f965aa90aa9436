#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ColorGradient.h"
#include "base/Curve.h"
#include "base/Json.h"
#include "base/Math.h"

/// What a particle system does, as a designer writes it in an effect file or a programmer fills it in code: how
/// many particles come out and when (a steady rate, bursts), from which shape, how fast, how big, what colour and
/// for how long, and how they fall, slow down, grow and fade as they age. Ranges are drawn per particle from the
/// system's own generator.
namespace ostras {

/// A number drawn between two ends, both included; one number in a file means both ends.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float both) : min(both), max(both) {}
    constexpr FloatRange(float low, float high) : min(low), max(high) {}

    constexpr float At(float t) const { return min + (max - min) * t; }
    constexpr float Highest() const { return min > max ? min : max; }
    constexpr float Lowest() const { return min < max ? min : max; }
};

/// One number, or [min, max].
bool Decode(const json::Reader& at, FloatRange& out);

/// Where particles start and which way they leave. Every shape sits at the system's object, turned by `rotation`
/// and moved by `offset`.
/// - Sphere: anywhere within `radius` (only near its surface as `thickness` goes to 0), flying outward.
/// - Cone: on a disc of `radius` across +Z, flying forward within `angle` degrees of +Z.
/// - Ring: on a circle of `radius` in the ground plane (XZ), flying outward and tilted up by `angle` degrees.
enum class EmitterShape { Sphere, Cone, Ring };
JSON_ENUM(EmitterShape, Sphere, Cone, Ring)

struct ParticleEmitter {
    EmitterShape shape = EmitterShape::Sphere;
    float radius = 0.0f;
    /// The share of the radius, from the outside in, that particles may start in: 1 fills the shape, 0 keeps
    /// them on its surface (a sphere), rim (a cone's disc) or line (a ring).
    float thickness = 1.0f;
    float angle = 25.0f;
    Vec3 offset = ZERO;
    /// Pitch, yaw and roll in degrees.
    Vec3 rotation = ZERO;
    JSON_FIELDS(shape, radius, thickness, angle, offset, rotation)
};

/// `count` particles at `time` seconds into each cycle, then again every `interval` seconds, `cycles` times in all.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
    JSON_FIELDS(time, count, cycles, interval)
};

/// World-space particles stay where they were born when the system moves (sparks left behind a dash); local ones
/// move and turn with it (a halo around a hand).
enum class ParticleSpace { World, Local };
JSON_ENUM(ParticleSpace, World, Local)

struct ParticleSettings {
    /// Names the system's object under an effect.
    std::string name = "particles";
    /// Seconds of one cycle of emission; a looping system starts the next at once.
    float duration = 1.0f;
    bool loop = false;
    /// Seconds between Play and the first emission.
    float startDelay = 0.0f;
    /// Starts when its object first becomes active.
    bool playOnStart = true;

    /// Particles a second, evenly spaced from the cycle's start, while emission is on.
    float rate = 0.0f;
    std::vector<ParticleBurst> bursts;
    ParticleEmitter emitter;

    /// Seconds a particle lives, metres a second it leaves at, and its size (metres across) at birth.
    FloatRange lifetime{1.0f};
    FloatRange speed{1.0f};
    FloatRange size{0.1f};
    /// Each particle takes the colour of a random point of this gradient at birth.
    ColorGradient color;

    /// In multiples of the Earth's: 1 falls at 9.81 m/s², a negative value rises.
    float gravity = 0.0f;
    /// How quickly particles lose speed, per second: at 2, a particle keeps e⁻² of its speed after one second.
    float drag = 0.0f;
    /// Multiplies the size, and the colour, over a particle's life (0 at birth, 1 at death).
    Curve sizeOverLife = Curve::Constant(1.0f);
    ColorGradient colorOverLife;

    ParticleSpace space = ParticleSpace::World;
    /// The most alive at once, before the quality preset scales it.
    int maxParticles = 200;
    /// The seed of the system's own generator; 0 takes the next one of the process's sequence.
    uint64_t seed = 0;

    JSON_FIELDS(name, duration, loop, startDelay, playOnStart, rate, bursts, emitter, lifetime, speed, size, color,
                gravity, drag, sizeOverLife, colorOverLife, space, maxParticles, seed)
};

} // namespace ostras
