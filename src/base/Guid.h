#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostras {

class Random;

/// A 128-bit identifier: a player's id, the id of an upload or a settlement. New ones are random (version 4)
/// and drawn from a generator that the caller gives, so that a seeded run makes the same ids. The text form is
/// the 36-character hyphenated one in lower case, "9b2f6c1e-3d4a-4f0b-8e21-5a7c9d0e1f23".
struct Guid {
    std::array<uint8_t, 16> bytes{};

    static Guid NewV4(Random& random);
    /// Reads the hyphenated form, in either case, with or without braces, or the 32 digits alone.
    static std::optional<Guid> Parse(std::string_view text);
    std::string ToString() const;
    /// All zero: no id.
    bool IsEmpty() const { return *this == Guid{}; }

    auto operator<=>(const Guid&) const = default;
};

} // namespace ostras
