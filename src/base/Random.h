#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace ostras {

/// The game's random numbers: xoshiro256** seeded through SplitMix64, both written here, and no std::
/// distribution, so that one seed gives one sequence on every machine and every library. Integer draws exclude
/// their upper bound (`Int(0, 3)` gives 0, 1 or 2); float draws include it (`Float(0, 1)` may give 1).
class Random {
public:
    explicit Random(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t NextUInt64();
    uint32_t NextUInt32() { return static_cast<uint32_t>(NextUInt64() >> 32); }

    /// In [min, max); `min` when the range is empty.
    int Int(int min, int max);
    int64_t Long(int64_t min, int64_t max);
    /// In [min, max], either end included; the order of the ends does not matter.
    float Float(float min, float max);
    double Double(double min, double max);
    /// In [0, 1].
    float Value() { return Float(0.0f, 1.0f); }
    /// True with the given probability: never at 0, always at 1.
    bool Chance(double probability);

    /// Puts the items in a random order, every order as likely.
    template <class T, size_t EXTENT>
    void Shuffle(std::span<T, EXTENT> items) {
        for (size_t last = items.size(); last > 1; --last) std::swap(items[last - 1], items[Below(last)]);
    }

private:
    /// In [0, bound), without bias; bound is above 0.
    uint64_t Below(uint64_t bound);

    uint64_t _state[4];
};

} // namespace ostras
