/*
 * Percent-encodes text one byte at a time, with uppercase hex digits.
 */
#include "base/Url.h"

namespace ostras::url {

std::string QueryEscaped(std::string_view text) {
    static constexpr std::string_view HEX = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // A plain char may be signed, so 0xC3 could turn negative and index HEX out of range; as
        // unsigned it gives digits 12 and 3, "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 0x0F];
        }
    }
    return escaped;
}

} // namespace ostras::url
