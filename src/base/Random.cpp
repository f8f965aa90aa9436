/*
 * A seeded xoshiro256** generator. `Seed` spreads one number over the state words, and the other
 * draws all go through `NextUInt64`, so the same seed and calls repeat the same results.
 */
#include "base/Random.h"

#include <algorithm>

namespace ostras {
namespace {

uint64_t RotateLeft(uint64_t bits, int count) {
    return (bits << count) | (bits >> (64 - count));
}

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

template <class Number>
Number Between(Number min, Number max, Number t) {
    // Returns `max` exactly, which the sum below could miss by rounding. The clamp also allows for
    // reversed bounds.
    if (t >= Number(1)) return max;
    Number value = min + (max - min) * t;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

} // namespace

void Random::Seed(uint64_t seed) {
    for (uint64_t& word : _state) word = SplitMix64(seed);
}

uint64_t Random::NextUInt64() {
    uint64_t result = RotateLeft(_state[1] * 5, 7) * 9;
    uint64_t shifted = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= shifted;
    _state[3] = RotateLeft(_state[3], 45);
    return result;
}

uint64_t Random::Below(uint64_t bound) {
    // Lemire's multiply-and-reject: the high half of a 128-bit product, redrawn in the rare biased cases.
    auto product = static_cast<unsigned __int128>(NextUInt64()) * bound;
    auto low = static_cast<uint64_t>(product);
    if (low < bound) {
        // This is 2^64 mod `bound`, since 0 - `bound` wraps. For 10 it is 6, so low halves 0 to 5
        // are redrawn.
        uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(NextUInt64()) * bound;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

int Random::Int(int min, int max) {
    return static_cast<int>(Long(min, max));
}

int64_t Random::Long(int64_t min, int64_t max) {
    // An empty range draws nothing, so the state does not advance.
    if (max <= min) return min;
    // Unsigned, so that even the full range cannot overflow. -2 to 3 gives width 5 and results -2
    // to 2: `max` is left out.
    uint64_t width = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + Below(width));
}

float Random::Float(float min, float max) {
    // 24 bits, so that every step is a float and the last one is exactly 1.
    float t = static_cast<float>(NextUInt64() >> 40) / 16777215.0f;
    return Between(min, max, t);
}

double Random::Double(double min, double max) {
    double t = static_cast<double>(NextUInt64() >> 11) / 9007199254740991.0;
    return Between(min, max, t);
}

bool Random::Chance(double probability) {
    // The draw is in 0..1 without 1, so probability 1 always succeeds and 0 never does.
    return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53 < probability;
}

} // namespace ostras
