#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

/// Whole numbers from other numbers. Rounding to an integer goes half to even, as the game's formulas expect;
/// display rounding is the formatter's business. A conversion to a narrower type saturates instead of wrapping, and
/// so do the sums and products of currency: a wallet that overflows stays full rather than turning negative.
namespace ostras {

template <class T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool>;

/// Clamps into the range of `To`. A floating-point value loses its fraction toward zero, and NaN gives 0.
template <WholeNumber To, class From>
    requires WholeNumber<From> || std::floating_point<From>
constexpr To SaturateCast(From value) {
    constexpr To LOWEST = std::numeric_limits<To>::lowest();
    constexpr To HIGHEST = std::numeric_limits<To>::max();
    if constexpr (std::floating_point<From>) {
        // 2 to the power of the type's value bits: the first value above its range, exactly.
        constexpr long double LIMIT = [] {
            long double limit = 1.0L;
            for (int bit = 0; bit < std::numeric_limits<To>::digits; ++bit) limit *= 2.0L;
            return limit;
        }();
        auto wide = static_cast<long double>(value);
        if (wide != wide) return 0;
        if (wide >= LIMIT) return HIGHEST;
        if (wide <= static_cast<long double>(LOWEST)) return LOWEST;
        return static_cast<To>(wide);
    } else {
        if (std::cmp_greater(value, HIGHEST)) return HIGHEST;
        if (std::cmp_less(value, LOWEST)) return LOWEST;
        return static_cast<To>(value);
    }
}

/// The nearest whole number, with halves going to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
/// Saturates; NaN gives 0.
constexpr int64_t RoundToLong(double value) {
    if (value != value) return 0;
    if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::lowest();
    auto whole = static_cast<int64_t>(value);
    double rest = value - static_cast<double>(whole); // exact for every double
    bool odd = whole % 2 != 0;
    if (rest > 0.5 || (rest == 0.5 && odd)) return whole + 1;
    if (rest < -0.5 || (rest == -0.5 && odd)) return whole - 1;
    return whole;
}

constexpr int RoundToInt(double value) {
    return SaturateCast<int>(RoundToLong(value));
}

/// Sums, differences and products that stop at the ends of the type.
template <WholeNumber T>
constexpr T SaturatingAdd(T a, std::type_identity_t<T> b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
}

template <WholeNumber T>
constexpr T SaturatingSub(T a, std::type_identity_t<T> b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b > 0 ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
}

template <WholeNumber T>
constexpr T SaturatingMul(T a, std::type_identity_t<T> b) {
    T product{};
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
}

/// Typed numbers parse as a whole or not at all: no spaces, no "+", no trailing text, and a value out of range
/// is no value.
template <WholeNumber T>
std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

/// As ParseInteger, for decimals such as "12.5" or "-3e2". Infinity and NaN are no value.
inline std::optional<double> ParseDouble(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace ostras
