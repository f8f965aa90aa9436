/*
 * Makes, reads and prints 16-byte identifiers, keeping the bytes in the order of the hex digits in
 * the text. The reader and the printer share one table of hyphen places, so what ToString writes,
 * Parse reads back to the same bytes.
 */
#include "base/Guid.h"

#include <algorithm>

#include "base/Random.h"

namespace ostras {
namespace {

/// The byte offsets after which the text form has a hyphen.
constexpr std::array<size_t, 4> HYPHEN_AFTER{4, 6, 8, 10};

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

} // namespace

// Two 64-bit draws fill the bytes, highest first, so a seeded run gives the same id whatever the
// machine's byte order. The fixed bits go in last, which leaves 122 random ones.
Guid Guid::NewV4(Random& random) {
    Guid guid;
    for (size_t half = 0; half < 2; ++half) {
        uint64_t bits = random.NextUInt64();
        for (size_t index = 0; index < 8; ++index)
            guid.bytes[half * 8 + index] = static_cast<uint8_t>(bits >> (56 - index * 8));
    }
    guid.bytes[6] = static_cast<uint8_t>((guid.bytes[6] & 0x0Fu) | 0x40u); // version 4
    guid.bytes[8] = static_cast<uint8_t>((guid.bytes[8] & 0x3Fu) | 0x80u); // the standard variant
    return guid;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    // Braces come off only around the hyphenated form; 32 digits in braces make 34 characters and
    // are refused below.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;
    Guid guid;
    size_t position = 0;
    for (size_t index = 0; index < 16; ++index) {
        // The position moves past a hyphen only where one is due, so the loop uses exactly 36 or
        // 32 characters and needs no bounds check.
        if (hyphenated && std::find(HYPHEN_AFTER.begin(), HYPHEN_AFTER.end(), index) != HYPHEN_AFTER.end() &&
            text[position++] != '-')
            return std::nullopt;
        int high = HexValue(text[position++]);
        int low = HexValue(text[position++]);
        if (high < 0 || low < 0) return std::nullopt;
        guid.bytes[index] = static_cast<uint8_t>(high * 16 + low);
    }
    return guid;
}

std::string Guid::ToString() const {
    constexpr std::string_view DIGITS = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t index = 0; index < 16; ++index) {
        if (std::find(HYPHEN_AFTER.begin(), HYPHEN_AFTER.end(), index) != HYPHEN_AFTER.end()) text += '-';
        text += DIGITS[bytes[index] >> 4];
        text += DIGITS[bytes[index] & 0x0Fu];
    }
    return text;
}

} // namespace ostras
