/*
 * Keeps colour keys sorted by time, so that a lookup can binary-search for the two keys around a
 * moment and blend them.
 */
#include "base/ColorGradient.h"

#include <algorithm>

namespace ostras {

ColorGradient::ColorGradient(std::initializer_list<Key> keys) : ColorGradient(std::vector<Key>(keys)) {}

ColorGradient::ColorGradient(std::vector<Key> keys) : _keys(std::move(keys)) {
    // By time, keeping the given order among equal times (a jump); there are only ever a few keys.
    for (size_t next = 1; next < _keys.size(); ++next)
        for (size_t at = next; at > 0 && _keys[at].time < _keys[at - 1].time; --at) std::swap(_keys[at], _keys[at - 1]);
}

ColorGradient ColorGradient::Even(std::vector<Color> colors) {
    std::vector<Key> keys;
    keys.reserve(colors.size());
    // Counting at least two keeps the divisor from being zero: a single colour lands at 0, three
    // at 0, 0.5 and 1.
    const float last = static_cast<float>(std::max<size_t>(colors.size(), 2) - 1);
    for (size_t index = 0; index < colors.size(); ++index)
        keys.push_back({static_cast<float>(index) / last, colors[index]});
    return ColorGradient(std::move(keys));
}

Color ColorGradient::Evaluate(float t) const {
    if (_keys.empty()) return WHITE;
    // The first key strictly later than `t`: at a jump the last key of that time wins, and the
    // blended span is never zero.
    auto after = std::ranges::upper_bound(_keys, t, {}, &Key::time);
    if (after == _keys.begin()) return _keys.front().color;
    if (after == _keys.end()) return _keys.back().color;
    const Key& before = *(after - 1);
    return Lerp(before.color, after->color, InverseLerp(before.time, after->time, t));
}

} // namespace ostras
