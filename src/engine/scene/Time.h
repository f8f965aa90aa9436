#pragma once

#include <cstdint>

namespace ostras {

/// The frame's clocks, in seconds. Game time follows the time scale; real time does not. Both count from the
/// engine's start, and no scene load restarts them.
class Time {
public:
    /// A longer frame (a hitch, a dragged window) counts as this long.
    static constexpr float LONGEST_FRAME = 1.0f / 3.0f;

    /// The frame's length in game time; during a fixed step, the fixed step.
    static float Delta() { return _clocks.delta; }
    static float RealDelta() { return _clocks.realDelta; }
    static float Now() { return static_cast<float>(_clocks.now); }
    static float RealNow() { return static_cast<float>(_clocks.realNow); }
    static double PreciseNow() { return _clocks.now; }
    static double PreciseRealNow() { return _clocks.realNow; }
    static double SinceSceneLoad() { return _clocks.now - _clocks.sceneLoadedAt; }
    static int64_t Frame() { return _clocks.frame; }

    static float Scale() { return _clocks.scale; }
    /// Takes effect from the next frame. At 0, frames, input and real-time waits go on.
    static void SetScale(float scale);
    static float FixedDelta() { return _clocks.fixedDelta; }
    static void SetFixedDelta(float seconds);

private:
    friend class Engine;
    friend class World;

    struct Clocks {
        float delta, realDelta, scale, fixedDelta;
        double now, realNow, sceneLoadedAt;
        int64_t frame;
    };

    static constexpr Clocks AT_START{.scale = 1.0f, .fixedDelta = 0.02f};
    static inline Clocks _clocks = AT_START;
};

} // namespace ostras
