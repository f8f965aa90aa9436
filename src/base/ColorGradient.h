#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "base/Color.h"

/// A colour that changes over a span of 0..1: keys of (time, colour with its alpha), blended channel by channel
/// in straight lines and held beyond the first and last key. A particle's colour over its life, a flash that goes
/// from white to ember red and fades. A gradient without keys is white.
namespace ostras {

class ColorGradient {
public:
    struct Key {
        float time = 0.0f;
        Color color;
    };

    ColorGradient() = default;
    /// The keys in any order; they are sorted by time.
    ColorGradient(std::initializer_list<Key> keys);
    explicit ColorGradient(std::vector<Key> keys);

    static ColorGradient Constant(Color color) { return ColorGradient({{0.0f, color}}); }
    static ColorGradient Line(Color from, Color to) { return ColorGradient({{0.0f, from}, {1.0f, to}}); }
    /// The colours spread evenly over 0..1.
    static ColorGradient Even(std::vector<Color> colors);

    /// `t` is clamped to the keys' span.
    Color Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return _keys; }

private:
    std::vector<Key> _keys;
};

} // namespace ostras
