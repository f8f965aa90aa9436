#pragma once

#include <string>
#include <string_view>

/// Text that goes into a URL.
namespace ostras::url {

/// A value for a query, percent-encoded byte by byte from its UTF-8: letters, digits and "-._~" stay as they are,
/// everything else ("&", "=", "+", "#", a space, every byte of a non-ASCII character) becomes "%XX".
std::string QueryEscaped(std::string_view text);

} // namespace ostras::url
