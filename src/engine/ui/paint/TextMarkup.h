#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"

namespace ostras {

/// A stretch of the shown text in one style.
struct MarkupRun {
    size_t start = 0;
    size_t end = 0;
    bool bold = false;
    std::optional<Color> color;

    bool operator==(const MarkupRun&) const = default;
};

/// Reads the interface's markup: <color=#RRGGBB>...</color> (or #RRGGBBAA), <b>...</b>, and "\<" and "\\" for a
/// literal "<" and "\". Anything else that starts with "<" is no tag and prints as it stands, and so does a closing
/// tag with nothing open. Writes the text as shown into `plain` and its runs into `runs`, both cleared first.
void ParseMarkup(std::string_view text, std::string& plain, std::vector<MarkupRun>& runs);

/// Text that prints exactly as given when put into markup: a player's name, a server's message.
std::string EscapeMarkup(std::string_view text);

} // namespace ostras
