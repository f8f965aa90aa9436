#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Math.h"

namespace ostras {

/// A colour with straight alpha. Channels are 0..1, but may exceed 1 for a glow.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    /// From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
        return {channel(16), channel(8), channel(0), alpha};
    }

    /// From "RRGGBB" or "RRGGBBAA", with or without a leading "#".
    static std::optional<Color> Parse(std::string_view text);
    /// "RRGGBB", as markup wants it after its "#".
    std::string ToHex() const;

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Brighter or darker, at the same alpha.
    constexpr Color Scaled(float factor) const { return {r * factor, g * factor, b * factor, a}; }
    constexpr Color operator*(Color tint) const { return {r * tint.r, g * tint.g, b * tint.b, a * tint.a}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color Lerp(Color from, Color to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

} // namespace ostras
