#include "base/Curve.h"

#include <algorithm>

#include "base/Math.h"

namespace ostras {

Curve::Curve(std::initializer_list<Key> keys) : Curve(std::vector<Key>(keys)) {}

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
    // By time, keeping the given order among equal times (a jump); there are only ever a few keys.
    for (size_t next = 1; next < _keys.size(); ++next)
        for (size_t at = next; at > 0 && _keys[at].time < _keys[at - 1].time; --at) std::swap(_keys[at], _keys[at - 1]);
}

float Curve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    auto after = std::ranges::upper_bound(_keys, t, {}, &Key::time);
    if (after == _keys.begin()) return _keys.front().value;
    if (after == _keys.end()) return _keys.back().value;
    const Key& before = *(after - 1);
    return Lerp(before.value, after->value, InverseLerp(before.time, after->time, t));
}

float Curve::Highest() const {
    float highest = _keys.empty() ? 0.0f : _keys.front().value;
    for (const Key& key : _keys) highest = std::max(highest, key.value);
    return highest;
}

} // namespace ostras
