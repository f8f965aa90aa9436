#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/DateTime.h"

/// The one formatter of what the player reads: numbers, dates and text templates, always with comma groups and a
/// decimal point. Display rounding goes half away from zero on the number as it reads (1.005 shows as 1.01, 2.5 as
/// 3), and a value that rounds to zero shows no minus sign.
///
/// Number patterns: "N" grouped digits, "F" fixed, "P" percent (×100, then "%" with no space), "D" a whole number
/// padded with zeros; a digit after the letter is the count of decimals (of digits for "D"), 2 by default. Any
/// other pattern is custom: "0" a digit always shown, "#" a digit shown when it matters, "." the decimal point, ","
/// groups, "%" ×100, text around the digits printed as it is ("'" quotes, "\" escapes). An empty pattern gives the
/// shortest text that reads back as the same value. A pattern that is neither logs an error.
///
/// Date patterns are custom ones, on the UTC time or, with an offset, the wall time of that zone: "yyyy", "yy",
/// "M", "MM", "MMM" (Jan), "MMMM" (January), "d", "dd", "ddd" (Mon), "dddd" (Monday), "H", "HH", "h", "hh", "m",
/// "mm", "s", "ss", "f" to "fffffff" (fractions, cut), "F" to "FFFFFFF" (the same without trailing zeros), "tt"
/// (AM, PM), "K" ("Z" or "+09:00"), "z" to "zzz" (the offset); other letters and text in quotes print as they are.
/// One-letter "o", "s" and "u" are the round-trip form "2026-12-28T09:00:00.0000000Z", "2026-12-28T09:00:00" and
/// "2026-12-28 09:00:00Z" (always UTC); any other one-letter pattern logs an error, its meaning being unclear.
namespace ostras::format {

/// A value to put into a template: a number, text, true or false, or a time. It refers to the text it was made
/// from, so it lives only as long as the call it is passed to.
class Arg {
public:
    enum class Kind { Text, Signed, Unsigned, Double, Float, Bool, Time };

    Arg(std::string_view text) : _kind(Kind::Text), _text(text) {}
    Arg(const std::string& text) : _kind(Kind::Text), _text(text) {}
    Arg(const char* text) : _kind(Kind::Text), _text(text) {}
    Arg(bool value) : _kind(Kind::Bool), _signed(value) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Arg(T value) {
        if constexpr (std::signed_integral<T>) {
            _kind = Kind::Signed;
            _signed = value;
        } else {
            _kind = Kind::Unsigned;
            _unsigned = value;
        }
    }
    Arg(double value) : _kind(Kind::Double), _double(value) {}
    Arg(float value) : _kind(Kind::Float), _float(value) {}
    Arg(DateTime time) : _kind(Kind::Time), _time(time) {}

    /// With a number or date pattern when the value takes one; text and true or false ignore it.
    std::string ToString(std::string_view pattern = {}) const;

private:
    Kind _kind;
    std::string_view _text;
    int64_t _signed = 0;
    uint64_t _unsigned = 0;
    double _double = 0.0;
    float _float = 0.0f;
    DateTime _time;
};

std::string Number(int64_t value, std::string_view pattern = {});
std::string Number(uint64_t value, std::string_view pattern = {});
std::string Number(double value, std::string_view pattern = {});
/// A float is written from its own digits: 0.1f shows as 0.1, not as the double it widens to.
std::string Number(float value, std::string_view pattern = {});
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string Number(T value, std::string_view pattern = {}) {
    if constexpr (std::signed_integral<T>) {
        return Number(static_cast<int64_t>(value), pattern);
    } else {
        return Number(static_cast<uint64_t>(value), pattern);
    }
}

std::string Date(DateTime time, std::string_view pattern, int offsetMinutes = 0);

/// Fills "{0}", "{1:N0}", "{2:yyyy-MM-dd}" with the arguments at those positions, in one pass: a filled value that
/// itself reads "{1}" is left as it is. "{{" and "}}" are braces. Without a pattern a number takes its shortest
/// form, a time ISO 8601, true and false their names. A place without an argument, or one that is not well formed,
/// stays in the text as written and logs an error.
std::string Fill(std::string_view pattern, std::initializer_list<Arg> args);

} // namespace ostras::format
