#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

/// A number that changes over a span of 0..1, such as a particle's size over its life or a light's intensity over
/// an effect: keys of (time, value), blended in straight lines between them and held flat beyond the first and the
/// last. A curve without keys is 0 everywhere.
namespace ostras {

class Curve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    Curve() = default;
    /// The keys in any order; they are sorted by time, and of two at the same time the later one given wins after it.
    Curve(std::initializer_list<Key> keys);
    explicit Curve(std::vector<Key> keys);

    static Curve Constant(float value) { return Curve({{0.0f, value}}); }
    /// From `from` at 0 to `to` at 1.
    static Curve Line(float from, float to) { return Curve({{0.0f, from}, {1.0f, to}}); }

    /// `t` is clamped to the keys' span.
    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return _keys; }
    float Highest() const;

private:
    std::vector<Key> _keys;
};

} // namespace ostras
