/*
 * Decode alone judges whether bytes form a character; the functions that walk, count, check or
 * trim text reach it directly or through Next and Previous. It reports damage as length 0, which
 * Next turns into one replacement character and one byte of progress, so forward loops always end.
 * Append goes the other way, from a code point to bytes. The functions that return a string_view
 * return a part of the caller's text, which must outlive the result.
 */
#include "base/Utf8.h"

#include <algorithm>

namespace ostras::utf8 {
namespace {

struct Sequence {
    char32_t character;
    size_t length; // 0: no valid sequence starts here
};

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

/// The sequence that starts at `position`, which is before the end. Follows the table of well-formed byte
/// sequences of the Unicode standard, so that every character has exactly one spelling.
Sequence Decode(std::string_view text, size_t position) {
    auto byte = [&](size_t index) { return static_cast<unsigned char>(text[position + index]); };
    unsigned char lead = byte(0);
    if (lead < 0x80u) return {lead, 1};
    size_t length = lead >= 0xC2u && lead <= 0xDFu   ? 2
                    : lead >= 0xE0u && lead <= 0xEFu ? 3
                    : lead >= 0xF0u && lead <= 0xF4u ? 4
                                                     : 0;
    // Checked before any later byte is read, so a sequence cut short by the end of the text is
    // refused without indexing past it.
    if (length == 0 || position + length > text.size()) return {REPLACEMENT, 0};
    // The second byte's range is narrower after these leads: no overlong forms, no surrogates, nothing past U+10FFFF.
    unsigned char second = byte(1);
    unsigned char low = lead == 0xE0u ? 0xA0u : lead == 0xF0u ? 0x90u : 0x80u;
    unsigned char high = lead == 0xEDu ? 0x9Fu : lead == 0xF4u ? 0x8Fu : 0xBFu;
    if (second < low || second > high) return {REPLACEMENT, 0};
    // Keeps the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t character = lead & (0x7Fu >> length);
    for (size_t index = 1; index < length; ++index) {
        if (!IsContinuation(byte(index))) return {REPLACEMENT, 0};
        character = (character << 6) | (byte(index) & 0x3Fu);
    }
    return {character, length};
}

} // namespace

char32_t Next(std::string_view text, size_t& position) {
    if (position >= text.size()) return 0;
    Sequence sequence = Decode(text, position);
    position += sequence.length == 0 ? 1 : sequence.length;
    return sequence.character;
}

size_t Previous(std::string_view text, size_t position) {
    if (position == 0) return 0;
    position = std::min(position, text.size());
    // Steps back over continuation bytes to a possible lead, which counts only if its sequence
    // ends exactly at `position`. For C3 A9 at 2, the lead at 0 has length 2, so 0 is returned.
    for (size_t back = 1; back <= 4 && back <= position; ++back) {
        size_t start = position - back;
        if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
        if (Decode(text, start).length == back) return start;
        break;
    }
    // Damaged bytes are stepped over singly, as Next does: in 61 80 the letter does not reach
    // position 2, so the stray 80 is a character of its own.
    return position - 1;
}

void Append(std::string& text, char32_t character) {
    if ((character >= 0xD800u && character <= 0xDFFFu) || character > 0x10FFFFu) character = REPLACEMENT;
    auto put = [&](char32_t bits) { text += static_cast<char>(bits); };
    if (character < 0x80u) {
        put(character);
    } else if (character < 0x800u) {
        put(0xC0u | (character >> 6));
        put(0x80u | (character & 0x3Fu));
    } else if (character < 0x10000u) {
        put(0xE0u | (character >> 12));
        put(0x80u | ((character >> 6) & 0x3Fu));
        put(0x80u | (character & 0x3Fu));
    } else {
        put(0xF0u | (character >> 18));
        put(0x80u | ((character >> 12) & 0x3Fu));
        put(0x80u | ((character >> 6) & 0x3Fu));
        put(0x80u | (character & 0x3Fu));
    }
}

std::string Encode(char32_t character) {
    std::string text;
    Append(text, character);
    return text;
}

bool IsValid(std::string_view text) {
    for (size_t position = 0; position < text.size();) {
        size_t length = Decode(text, position).length;
        if (length == 0) return false;
        position += length;
    }
    return true;
}

std::string Repaired(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size());
    for (size_t position = 0; position < text.size();) {
        size_t start = position;
        char32_t character = Next(text, position);
        // The width tells damage from a U+FFFD that was really in the text: the real one is three
        // bytes long and is copied like any other character.
        if (position - start == 1 && character == REPLACEMENT) {
            Append(repaired, REPLACEMENT);
        } else {
            repaired.append(text.substr(start, position - start));
        }
    }
    return repaired;
}

size_t Length(std::string_view text) {
    size_t count = 0;
    for (size_t position = 0; position < text.size(); ++count) Next(text, position);
    return count;
}

std::string_view Truncated(std::string_view text, size_t maxCharacters) {
    size_t position = 0;
    for (size_t count = 0; count < maxCharacters && position < text.size(); ++count) Next(text, position);
    return text.substr(0, position);
}

std::string_view Trimmed(std::string_view text) {
    size_t start = 0;
    // `next` runs one character ahead, and `start` follows only when that character was white
    // space, so it stops on the first one to keep.
    for (size_t next = 0; start < text.size() && IsWhiteSpace(Next(text, next));) start = next;
    size_t end = text.size();
    while (end > start) {
        size_t previous = Previous(text, end);
        size_t position = previous;
        if (!IsWhiteSpace(Next(text, position))) break;
        end = previous;
    }
    return text.substr(start, end - start);
}

bool IsWhiteSpace(char32_t character) {
    switch (character) {
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U' ':
        case U'\u0085':
        case U'\u00A0':
        case U'\u1680':
        case U'\u2028':
        case U'\u2029':
        case U'\u202F':
        case U'\u205F':
        case U'\u3000': return true;
        default: return character >= U'\u2000' && character <= U'\u200A';
    }
}

} // namespace ostras::utf8
