/*
 * Turns a time into text by a pattern of letters such as "yyyy-MM-dd". Date swaps a one-letter
 * shorthand for its full pattern, shifts the time by the offset and walks the pattern from left to
 * right. Runs of a known letter go to Field, while quoted text, escaped characters and the rest
 * are copied. The offset is used both to shift the clock and to print K and z, so the two agree.
 */
#include <algorithm>
#include <array>
#include <cstdlib>

#include <fmt/format.h>

#include "base/Format.h"
#include "base/Log.h"

namespace ostras::format {
namespace {

constexpr std::array<std::string_view, 12> MONTH_NAMES{"January",   "February", "March",    "April",
                                                       "May",       "June",     "July",     "August",
                                                       "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> DAY_NAMES{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

std::string Padded(int value, size_t width) {
    return fmt::format("{:0{}}", value, width);
}

// Three letters ask for the short name: "MMM" gives "Sep", "MMMM" gives "September".
std::string_view Named(std::string_view name, size_t count) {
    return count == 3 ? name.substr(0, 3) : name;
}

// The sign is kept apart from the size because -30 / 60 is 0 and would lose its minus. For -330
// minutes the result is "-5", "-05" or "-05:30" for one, two or more letters.
std::string Offset(int minutes, size_t count) {
    char sign = minutes < 0 ? '-' : '+';
    int size = std::abs(minutes);
    if (count == 1) return fmt::format("{}{}", sign, size / 60);
    if (count == 2) return fmt::format("{}{:02}", sign, size / 60);
    return fmt::format("{}{:02}:{:02}", sign, size / 60, size % 60);
}

/// One run of a pattern letter, such as "yyyy" or "MMM", for the wall time `time`.
std::string Field(char letter, size_t count, DateTime time, int offsetMinutes) {
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    int hour12 = time.Hour() % 12 == 0 ? 12 : time.Hour() % 12;
    switch (letter) {
        // For 2005, "y" gives "5", "yy" gives "05" and "yyyy" gives "2005".
        case 'y': return count <= 2 ? Padded(time.Year() % 100, count) : Padded(time.Year(), count);
        case 'M':
            return count <= 2 ? Padded(time.Month(), count)
                              : std::string(Named(MONTH_NAMES[static_cast<size_t>(time.Month() - 1)], count));
        case 'd':
            return count <= 2 ? Padded(time.Day(), count)
                              : std::string(Named(DAY_NAMES[static_cast<size_t>(time.DayOfWeek())], count));
        case 'H': return Padded(time.Hour(), std::min<size_t>(count, 2));
        case 'h': return Padded(hour12, std::min<size_t>(count, 2));
        case 'm': return Padded(time.Minute(), std::min<size_t>(count, 2));
        case 's': return Padded(time.Second(), std::min<size_t>(count, 2));
        case 'f':
        case 'F': {
            // Padding must come before the cut: 1234 ticks are "0001234", so "fff" gives "000".
            // The cut drops digits without rounding.
            std::string digits = Padded(time.FractionTicks(), 7).substr(0, std::min<size_t>(count, 7));
            // When the digits are all zeros the search gives npos, and npos + 1 wraps to 0, so the
            // whole text is erased.
            if (letter == 'F') digits.erase(digits.find_last_not_of('0') + 1);
            return digits;
        }
        case 't': return std::string(std::string_view(time.Hour() < 12 ? "AM" : "PM").substr(0, count == 1 ? 1 : 2));
        case 'K': return offsetMinutes == 0 ? "Z" : Offset(offsetMinutes, 3);
        case 'z': return Offset(offsetMinutes, count);
        default: return std::string(count, letter);
    }
}

std::string_view Expanded(std::string_view pattern) {
    if (pattern == "o" || pattern == "O") return "yyyy-MM-dd'T'HH:mm:ss.fffffffK";
    if (pattern == "s") return "yyyy-MM-dd'T'HH:mm:ss";
    if (pattern == "u") return "yyyy-MM-dd HH:mm:ss'Z'";
    return pattern;
}

} // namespace

std::string Date(DateTime time, std::string_view pattern, int offsetMinutes) {
    constexpr std::string_view LETTERS = "yMdHhmsfFtKz";
    // Must run before the expansion overwrites the pattern. The expanded form ends in a literal Z,
    // the mark of UTC, so the time is not shifted.
    if (pattern == "u") offsetMinutes = 0;
    // An unknown single letter is only logged. It is still formatted as a run of one, so "d" on
    // the fifth gives "5".
    if (pattern.size() == 1 && Expanded(pattern) == pattern)
        log::Error("[Format] Unknown date pattern \"{}\"", pattern);
    pattern = Expanded(pattern);
    DateTime wall = time.AddTicks(int64_t{offsetMinutes} * 60 * DateTime::TICKS_PER_SECOND);
    std::string text;
    for (size_t index = 0; index < pattern.size();) {
        char character = pattern[index];
        // A backslash at the very end has nothing to escape and is copied as it stands.
        if (character == '\\' && index + 1 < pattern.size()) {
            text += pattern[index + 1];
            index += 2;
        } else if (character == '\'' || character == '"') {
            // Without a closing quote, close becomes the pattern's size, so the rest is copied and
            // the loop ends.
            size_t close = std::min(pattern.find(character, index + 1), pattern.size());
            text.append(pattern.substr(index + 1, close - index - 1));
            index = close + 1;
        } else if (LETTERS.find(character) != std::string_view::npos) {
            size_t count = 1;
            while (index + count < pattern.size() && pattern[index + count] == character) ++count;
            std::string field = Field(character, count, wall, offsetMinutes);
            // An empty "F" fraction takes its decimal point with it.
            if (field.empty() && character == 'F' && !text.empty() && text.back() == '.') text.pop_back();
            text += field;
            index += count;
        } else {
            text += character;
            ++index;
        }
    }
    return text;
}

} // namespace ostras::format
