#pragma once

#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

/// The drawn-frame measure the render benchmarks share: a window's GL at 1280×720, and each iteration one frame of
/// the world as the game draws it (the engine stepped a sixtieth of a second, the render list built, the scene and
/// the interface drawn into the frame the preset multisamples, GL waited for). The counter "median ms" is the
/// frame's median, GL's work included; "parts", "particles", "draw calls" and "msaa" describe the last frame.
namespace ostras {

class GlContext;

namespace frames {

inline constexpr int WIDTH = 1280;
inline constexpr int HEIGHT = 720;
inline constexpr double STEP = 1.0 / 60;

/// The window's GL, or none (the benchmark skipped, saying so) where the machine has none.
std::unique_ptr<GlContext> OpenWindow(benchmark::State& state);

/// What a benchmark does around each frame's step: before it (a clock of its own) and after it (a trail drawn).
struct FrameHooks {
    std::function<void()> beforeStep;
    std::function<void()> afterStep;
};

/// Warms the GL up, draws five frames, then one frame an iteration, and sets the counters and the preset's label.
/// Shuts the engine down at the end, or when the GL or the fonts refuse (the benchmark skipped).
void MeasureFrames(benchmark::State& state, const FrameHooks& hooks = {});

} // namespace frames
} // namespace ostras
