#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

// Counts every allocation in the process, so a benchmark can show that a steady frame makes none.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace ostras {
namespace {

/// A component that does nothing each frame, as most of a scene's do.
class Prop : public Component {};

/// Waits a long time, as a cooldown or a reward timer does.
class Waiter : public Component {
public:
    Routine Wait() { co_await WaitSeconds(1.0e9); }
};

void IdleFrame(benchmark::State& state) {
    for (int i = 0; i < 1000; ++i) Object::Create("prop").Add<Prop>();
    Object& holder = Object::Create("waiters");
    auto& waiter = holder.Add<Waiter>();
    for (int i = 0; i < 100; ++i) waiter.StartRoutine(waiter.Wait());
    // The first frames start the components and drop those without steps from the step lists.
    for (int i = 0; i < 3; ++i) Engine::Step(1.0 / 60);

    const long before = allocations.load();
    for (auto _ : state) Engine::Step(1.0 / 60);
    state.counters["allocations"] = static_cast<double>(allocations.load() - before);
    Engine::Shutdown();
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ostras
