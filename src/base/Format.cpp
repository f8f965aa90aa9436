/*
 * Turns numbers into display text by way of decimal digits, and fills templates with the results.
 * Number splits a value into sign, digits and point; Render then picks the shortest form, a letter
 * pattern or a custom pattern, and Round, WholePart and FractionPart work on the digits alone, so
 * binary error does not enter the rounding. Rounding has to come before the text parts and the
 * sign are taken, since it can change them. Fill passes an argument's pattern to Arg::ToString,
 * which leads numbers back to Number. Bad patterns and places are logged and still give text.
 */
#include "base/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "base/Log.h"

namespace ostras::format {
namespace {

/// A number as decimal digits, so that rounding happens on the digits a person reads. The value is
/// 0.DIGITS × 10^point; the digits have no leading or trailing zeros, and zero has none at all.
struct Decimal {
    // 1,250 is "125" with point 4, and 0.05 is "5" with point -1. The sign may be set on a zero;
    // Signed drops it.
    bool negative = false;
    std::string digits;
    int point = 0;
    /// NaN or infinity, which no pattern can show as digits.
    std::string_view special;
};

void StripTrailingZeros(Decimal& number) {
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
}

Decimal FromMagnitude(bool negative, uint64_t magnitude) {
    Decimal number{.negative = negative};
    if (magnitude == 0) return number;
    char text[24];
    number.digits.assign(text, std::to_chars(text, text + sizeof text, magnitude).ptr);
    // Taken before the zeros are stripped: 1,200 becomes "12" with point 4.
    number.point = static_cast<int>(number.digits.size());
    StripTrailingZeros(number);
    return number;
}

/// The shortest digits that read back as the same value, from "d.ddde±x".
template <class Floating>
Decimal FromFloating(Floating value) {
    if (std::isnan(value)) return {.special = "NaN"};
    if (std::isinf(value)) return {.negative = value < 0, .special = "∞"};
    Decimal number{.negative = std::signbit(value)};
    if (value == 0) return number;
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, std::abs(value), std::chars_format::scientific).ptr;
    std::string_view scientific(text, static_cast<size_t>(end - text));
    size_t exponentAt = scientific.find('e');
    int exponent = 0;
    // from_chars takes no leading "+", so it is skipped, while "-" is left for it to read.
    // "1.25e+02" gives "125" and point 3.
    std::from_chars(scientific.data() + exponentAt + (scientific[exponentAt + 1] == '+' ? 2 : 1), end, exponent);
    for (char digit : scientific.substr(0, exponentAt))
        if (digit != '.') number.digits += digit;
    number.point = exponent + 1;
    StripTrailingZeros(number);
    return number;
}

bool IsZero(const Decimal& number) {
    return number.digits.empty();
}

/// Keeps `decimals` digits after the point, rounding half away from zero.
void Round(Decimal& number, int decimals) {
    // The index of the first digit to drop. 1.005 with two decimals is "1005", point 1: keep is 3,
    // the '5' there rounds up, and "101" reads 1.01.
    int keep = number.point + decimals;
    if (keep >= static_cast<int>(number.digits.size())) return;
    // The value is below a tenth of the last kept place, so it rounds to zero: 0.004 with one
    // decimal has point -2 and keep -1.
    if (keep < 0) {
        number.digits.clear();
        return;
    }
    bool up = number.digits[static_cast<size_t>(keep)] >= '5';
    number.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int index = keep - 1;
        for (; index >= 0 && number.digits[static_cast<size_t>(index)] == '9'; --index)
            number.digits[static_cast<size_t>(index)] = '0';
        if (index >= 0) {
            ++number.digits[static_cast<size_t>(index)];
        } else {
            // The kept digits were all 9, or none was kept: 9.99 with one decimal turns "99" into
            // "100" with point 2, which is 10.
            number.digits.insert(number.digits.begin(), '1');
            ++number.point;
        }
    }
    StripTrailingZeros(number);
}

// Places outside the stored digits read as '0', which covers padding on the left, stripped zeros
// on the right and a zero value without digits.
char DigitAt(const Decimal& number, int index) {
    return index >= 0 && index < static_cast<int>(number.digits.size()) ? number.digits[static_cast<size_t>(index)]
                                                                        : '0';
}

std::string WholePart(const Decimal& number, int minDigits, bool grouped) {
    // A value below 1 has no whole digits of its own, so with minDigits 0 the result is empty. 7
    // with minDigits 3 starts at index -2 and gives "007".
    int count = std::max(IsZero(number) ? 0 : number.point, minDigits);
    int firstIndex = number.point - count;
    std::string text;
    for (int place = count; place > 0; --place) {
        text += DigitAt(number, firstIndex + count - place);
        // The place counts from the right, so 1234567 gets a comma after places 7 and 4.
        if (grouped && place > 1 && place % 3 == 1) text += ',';
    }
    return text;
}

/// The digits after the point, at least `minDigits` and at most `maxDigits`; the number is rounded to the latter.
std::string FractionPart(const Decimal& number, int minDigits, int maxDigits) {
    std::string text;
    for (int index = 0; index < maxDigits; ++index) text += DigitAt(number, number.point + index);
    while (static_cast<int>(text.size()) > minDigits && text.back() == '0') text.pop_back();
    return text;
}

// Call it after Round: -0.4 without decimals has lost its digits by then and reads "0", not "-0".
std::string Signed(const Decimal& number, std::string text) {
    return number.negative && !IsZero(number) ? '-' + text : text;
}

std::string Shortest(const Decimal& number) {
    std::string fraction = FractionPart(number, 0, std::max(0, static_cast<int>(number.digits.size()) - number.point));
    return Signed(number, WholePart(number, 1, false) + (fraction.empty() ? "" : "." + fraction));
}

void ReportBadPattern(std::string_view kind, std::string_view pattern) {
    log::Error("[Format] Unknown {} pattern \"{}\"", kind, pattern);
}

/// "N2", "F", "P1", "D3": a letter and at most two digits.
std::optional<std::string> Standard(Decimal number, std::string_view pattern) {
    // An empty result means that this is no letter pattern, and Render goes on to the custom form.
    if (pattern.empty() || pattern.size() > 3) return std::nullopt;
    char letter = pattern[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
    int precision = -1;
    if (pattern.size() > 1) {
        precision = 0;
        for (char digit : pattern.substr(1)) {
            if (digit < '0' || digit > '9') return std::nullopt;
            precision = precision * 10 + (digit - '0');
        }
    }
    int decimals = precision < 0 ? 2 : precision;
    std::string text;
    switch (letter) {
        case 'N':
        case 'n':
        case 'F':
        case 'f':
            Round(number, decimals);
            text = WholePart(number, 1, letter == 'N' || letter == 'n');
            if (decimals > 0) text += '.' + FractionPart(number, decimals, decimals);
            return Signed(number, text);
        case 'P':
        case 'p':
            // Moving the point multiplies by 100 without arithmetic, and it must precede Round:
            // 0.125 with "P0" is 12.5 and shows as 13%.
            number.point += 2;
            Round(number, decimals);
            text = WholePart(number, 1, true);
            if (decimals > 0) text += '.' + FractionPart(number, decimals, decimals);
            return Signed(number, text + '%');
        case 'D':
        case 'd': Round(number, 0); return Signed(number, WholePart(number, std::max(precision, 1), false));
        default: ReportBadPattern("number", pattern); return Shortest(number);
    }
}

/// Literal text of a custom pattern, with its quotes and escapes resolved. Returns whether it held "%".
bool AppendLiteral(std::string_view pattern, std::string& text) {
    bool percent = false;
    for (size_t index = 0; index < pattern.size(); ++index) {
        char character = pattern[index];
        // An escaped or quoted "%" is printed but does not count as percent; a backslash at the
        // very end prints itself.
        if (character == '\\' && index + 1 < pattern.size()) {
            text += pattern[++index];
        } else if (character == '\'' || character == '"') {
            size_t close = pattern.find(character, index + 1);
            if (close == std::string_view::npos) close = pattern.size();
            text.append(pattern.substr(index + 1, close - index - 1));
            index = close;
        } else {
            percent = percent || character == '%';
            text += character;
        }
    }
    return percent;
}

/// Finds where the digits of a custom pattern start and end, skipping quoted text.
std::pair<size_t, size_t> DigitRun(std::string_view pattern) {
    auto isDigitPart = [](char character) {
        return character == '0' || character == '#' || character == '.' || character == ',';
    };
    size_t start = 0;
    for (; start < pattern.size() && !isDigitPart(pattern[start]); ++start) {
        if (pattern[start] == '\\') {
            ++start;
        } else if (pattern[start] == '\'' || pattern[start] == '"') {
            start = std::min(pattern.find(pattern[start], start + 1), pattern.size());
        }
    }
    // A backslash at the end or an unclosed quote pushes start past the end, where the caller's
    // substr would throw.
    start = std::min(start, pattern.size());
    // The number goes into this first run; a later "0" or "," is literal text.
    size_t end = start;
    while (end < pattern.size() && isDigitPart(pattern[end])) ++end;
    return {start, end};
}

std::string Custom(Decimal number, std::string_view pattern) {
    auto [start, end] = DigitRun(pattern);
    std::string prefix;
    std::string suffix;
    bool percent = AppendLiteral(pattern.substr(0, start), prefix);
    // AppendLiteral must stand first in the "or", since a "%" in the prefix would otherwise keep
    // the suffix from being written.
    percent = AppendLiteral(pattern.substr(end), suffix) || percent;
    std::string_view digits = pattern.substr(start, end - start);
    // The "0" or "#" that Render saw may be quoted; without a digit place the result is the
    // literal text alone.
    if (digits.find_first_of("0#") == std::string_view::npos) return prefix + suffix;

    size_t pointAt = std::min(digits.find('.'), digits.size());
    std::string_view whole = digits.substr(0, pointAt);
    std::string_view fraction = pointAt < digits.size() ? digits.substr(pointAt + 1) : std::string_view{};
    int minWhole = 0;
    // Places count from the first "0" on, so "#,##0" needs one digit and "0##" three.
    if (size_t firstZero = whole.find('0'); firstZero != std::string_view::npos) {
        for (char character : whole.substr(firstZero)) minWhole += character == '0' || character == '#' ? 1 : 0;
    }
    int minFraction = 0;
    int maxFraction = 0;
    for (char character : fraction) {
        if (character != '0' && character != '#') continue;
        ++maxFraction;
        // The last "0" sets the minimum: "0.0#" shows one or two decimals, "0.#0" two.
        if (character == '0') minFraction = maxFraction;
    }

    if (percent) number.point += 2;
    Round(number, maxFraction);
    std::string text = WholePart(number, minWhole, whole.find(',') != std::string_view::npos);
    std::string decimals = FractionPart(number, minFraction, maxFraction);
    // The point goes with the decimals: 3 in "0.##" is "3".
    if (!decimals.empty()) text += '.' + decimals;
    // The minus goes before the prefix: -5 in "$0" is "-$5".
    return Signed(number, prefix + text + suffix);
}

std::string Render(const Decimal& number, std::string_view pattern) {
    // NaN and infinity have no digits to format, so the pattern is ignored.
    if (!number.special.empty())
        return number.negative ? '-' + std::string(number.special) : std::string(number.special);
    if (pattern.empty()) return Shortest(number);
    // Letter patterns are tried first, as "N0" also holds a "0" and would pass for a custom one.
    if (auto standard = Standard(number, pattern)) return *standard;
    bool custom = pattern.find_first_of("0#") != std::string_view::npos;
    if (!custom) ReportBadPattern("number", pattern);
    return custom ? Custom(number, pattern) : Shortest(number);
}

} // namespace

std::string Number(int64_t value, std::string_view pattern) {
    // Negating in unsigned arithmetic also covers the lowest int64_t, whose positive value does
    // not fit in the signed type.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return Render(FromMagnitude(value < 0, magnitude), pattern);
}

std::string Number(uint64_t value, std::string_view pattern) {
    return Render(FromMagnitude(false, value), pattern);
}

std::string Number(double value, std::string_view pattern) {
    return Render(FromFloating(value), pattern);
}

std::string Number(float value, std::string_view pattern) {
    return Render(FromFloating(value), pattern);
}

std::string Arg::ToString(std::string_view pattern) const {
    switch (_kind) {
        case Kind::Text: return std::string(_text);
        case Kind::Signed: return Number(_signed, pattern);
        case Kind::Unsigned: return Number(_unsigned, pattern);
        case Kind::Double: return Number(_double, pattern);
        case Kind::Float: return Number(_float, pattern);
        case Kind::Bool: return _signed != 0 ? "true" : "false";
        case Kind::Time: return pattern.empty() ? _time.ToIso8601() : Date(_time, pattern);
    }
    return {};
}

std::string Fill(std::string_view pattern, std::initializer_list<Arg> args) {
    std::string text;
    text.reserve(pattern.size() + 16 * args.size());
    size_t index = 0;
    while (index < pattern.size()) {
        char character = pattern[index];
        // Doubled braces are tested before places, so "{{0}}" prints "{0}". A single "}" is copied
        // as it is below.
        if ((character == '{' || character == '}') && index + 1 < pattern.size() && pattern[index + 1] == character) {
            text += character;
            index += 2;
            continue;
        }
        if (character != '{') {
            text += character;
            ++index;
            continue;
        }
        size_t close = pattern.find('}', index);
        std::string_view place = pattern.substr(index + 1, close == std::string_view::npos ? 0 : close - index - 1);
        // The first colon splits, so "{0:HH:mm}" has the pattern "HH:mm".
        size_t colon = std::min(place.find(':'), place.size());
        std::string_view position = place.substr(0, colon);
        size_t number = 0;
        auto [stop, error] = std::from_chars(position.data(), position.data() + position.size(), number);
        // from_chars stops at the first non-digit, so the check on stop refuses "{1x}", which
        // would otherwise count as 1.
        bool wellFormed = close != std::string_view::npos && !position.empty() && error == std::errc{} &&
                          stop == position.data() + position.size();
        if (!wellFormed || number >= args.size()) {
            log::Error("[Format] No argument for \"{}\" in \"{}\"", close == std::string_view::npos ? "{" : place,
                       pattern);
            // Copies just the brace and goes on right behind it, so the rest of the place comes
            // out as plain text.
            text += character;
            ++index;
            continue;
        }
        text += args.begin()[number].ToString(colon < place.size() ? place.substr(colon + 1) : std::string_view{});
        index = close + 1;
    }
    return text;
}

} // namespace ostras::format
