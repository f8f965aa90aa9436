#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

/// How the player reads a large number: wallet balances, combat power, damage, costs, rewards, scores. Below a
/// million it shows grouped digits, with one decimal when there is a fraction (12.3, 999,999); from a million on,
/// three decimals and a suffix, each a thousand times the last (1.235M, 2.500B), up to "Dc", past which the figure
/// itself grows (1,000.000Dc). The suffix is chosen before rounding, so 999,999,999 reads 1,000.000M.
namespace ostras {

class NumberFormatter {
public:
    static constexpr std::array<std::string_view, 10> SUFFIXES{"M", "B", "T", "Q", "Qi", "Sx", "Sp", "Oc", "No", "Dc"};

    static std::string Format(double value);
    /// Whole numbers and floats are widened to double first, the smallest 64-bit number too.
    static std::string Format(float value);
    static std::string Format(int64_t value);
    static std::string Format(int value);

    /// Grouped digits, no decimals, no suffix: 1,234,567.
    static std::string FormatComma(int64_t value);
    static std::string FormatComma(int value);
};

} // namespace ostras
