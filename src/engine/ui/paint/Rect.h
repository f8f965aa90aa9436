#pragma once

#include <algorithm>

#include "base/Math.h"

namespace ostras {

/// An axis-aligned rectangle in screen pixels, x to the right and y down from the top-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr Rect FromEdges(float left, float top, float right, float bottom) {
        return {left, top, right - left, bottom - top};
    }

    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    Vec2 Position() const { return {x, y}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool IsEmpty() const { return !(width > 0.0f && height > 0.0f); }
    constexpr bool Contains(Vec2 point) const {
        return point.x >= x && point.y >= y && point.x < Right() && point.y < Bottom();
    }
    constexpr bool Overlaps(const Rect& other) const {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
    /// The common part; empty (at zero size) when they do not overlap.
    constexpr Rect Intersection(const Rect& other) const {
        float left = std::max(x, other.x);
        float top = std::max(y, other.y);
        return {left, top, std::max(0.0f, std::min(Right(), other.Right()) - left),
                std::max(0.0f, std::min(Bottom(), other.Bottom()) - top)};
    }
    constexpr Rect Inset(float by) const { return {x + by, y + by, width - 2.0f * by, height - 2.0f * by}; }
    Rect Translated(Vec2 by) const { return {x + by.x, y + by.y, width, height}; }
    bool operator==(const Rect&) const = default;
};

} // namespace ostras
