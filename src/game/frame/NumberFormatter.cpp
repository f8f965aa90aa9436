#include "game/frame/NumberFormatter.h"

#include <cmath>

#include "base/Format.h"

namespace ostras {
namespace {

/// Where each suffix starts, written out rather than multiplied up: 10^33 as a double is not 10^6 times 1000 nine
/// times over, and the comparison must meet the value a caller writes as 1e33.
constexpr std::array<double, 10> MAGNITUDES{1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30, 1e33};

} // namespace

std::string NumberFormatter::Format(double value) {
    // No digits can show these, and no suffix belongs to them.
    if (!std::isfinite(value)) return format::Number(value, "N0");
    // The sign goes with the value into the formatter, which also keeps a minus off a value that rounds to 0.
    const double magnitude = std::fabs(value);
    if (magnitude < MAGNITUDES[0]) {
        if (magnitude == std::floor(magnitude)) return format::Number(static_cast<int64_t>(value), "N0");
        return format::Number(value, "N1");
    }
    size_t index = 0;
    while (index + 1 < MAGNITUDES.size() && magnitude >= MAGNITUDES[index + 1]) ++index;
    return format::Number(value / MAGNITUDES[index], "N3") + std::string(SUFFIXES[index]);
}

std::string NumberFormatter::Format(float value) {
    return Format(static_cast<double>(value));
}

std::string NumberFormatter::Format(int64_t value) {
    return Format(static_cast<double>(value));
}

std::string NumberFormatter::Format(int value) {
    return Format(static_cast<double>(value));
}

std::string NumberFormatter::FormatComma(int64_t value) {
    return format::Number(value, "N0");
}

std::string NumberFormatter::FormatComma(int value) {
    return format::Number(static_cast<int64_t>(value), "N0");
}

} // namespace ostras
