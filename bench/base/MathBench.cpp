#include <array>

#include <benchmark/benchmark.h>

#include "base/Math.h"

namespace ostras {
namespace {

/// Every figure that moves normalises a few directions a step, zero ones among them, so this stays a few nanoseconds.
void NormaliseDirections(benchmark::State& state) {
    std::array<Vec3, 4> directions{Vec3{0.3f, -1.2f, 4.5f}, ZERO, Vec3{1e-7f, 0.0f, 0.0f}, Vec3{-250.0f, 3.0f, 0.5f}};
    for ([[maybe_unused]] auto step : state) {
        for (Vec3& direction : directions) {
            benchmark::DoNotOptimize(direction);
            Vec3 unit = Normalized(direction);
            benchmark::DoNotOptimize(unit);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(directions.size()));
}
BENCHMARK(NormaliseDirections);

} // namespace
} // namespace ostras
